#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

// Single-producer single-consumer ring of trivially copyable values. Neither side locks or
// allocates, so the audio callback may be either end. The capacity is a power of two.
template <typename T>
class SpscRing {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    explicit SpscRing(size_t minCapacity) {
        size_t capacity = 1;
        while (capacity < minCapacity) capacity <<= 1;
        mask_ = capacity - 1;
        data_ = std::make_unique<T[]>(capacity);
    }

    size_t capacity() const { return mask_ + 1; }
    // Values waiting to be read (consumer side; the producer may add more meanwhile).
    size_t readable() const {
        return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_relaxed);
    }
    // Room left (producer side).
    size_t writable() const {
        return capacity() -
               (head_.load(std::memory_order_relaxed) - tail_.load(std::memory_order_acquire));
    }

    // Producer: copies up to count values in, returns how many fit.
    size_t write(const T* values, size_t count) {
        const size_t head = head_.load(std::memory_order_relaxed);
        const size_t n = std::min(count, writable());
        const size_t at = head & mask_;
        const size_t first = std::min(n, capacity() - at);
        std::memcpy(&data_[at], values, first * sizeof(T));
        std::memcpy(&data_[0], values + first, (n - first) * sizeof(T));
        head_.store(head + n, std::memory_order_release);
        return n;
    }

    // Consumer: hands up to count values to fn(const T* part, size_t length) in at most two
    // contiguous parts, then releases them. Returns how many were handed over.
    template <typename Fn>
    size_t consume(size_t count, Fn&& fn) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        const size_t n = std::min(count, readable());
        const size_t at = tail & mask_;
        const size_t first = std::min(n, capacity() - at);
        if (first > 0) fn(&data_[at], first);
        if (n > first) fn(&data_[0], n - first);
        tail_.store(tail + n, std::memory_order_release);
        return n;
    }

    // Consumer: copies up to count values out.
    size_t read(T* out, size_t count) {
        size_t done = 0;
        return consume(count, [&](const T* part, size_t length) {
            std::memcpy(out + done, part, length * sizeof(T));
            done += length;
        });
    }

    // Consumer: drops everything that is readable now.
    void discard() {
        tail_.store(head_.load(std::memory_order_acquire), std::memory_order_release);
    }

  private:
    std::unique_ptr<T[]> data_;
    size_t mask_ = 0;
    alignas(64) std::atomic<size_t> head_{0};  // written by the producer
    alignas(64) std::atomic<size_t> tail_{0};  // written by the consumer
};
