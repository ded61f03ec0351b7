#pragma once

#include <sys/resource.h>

// While it lives, every write of this process past `bytes` in a file fails as on a full disk
// (EFBIG instead of the signal): a failing disk without a file system of its own.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};
