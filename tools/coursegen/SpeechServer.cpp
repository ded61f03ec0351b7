/*
 * Runs the server side of speech: serve() loads its one voice once, then for each framed request
 * sayOnce() forks a child that says the text and writes a format header and float samples down a
 * pipe. The server reads the pipe to its end, waits for the child, and answers on the socket with
 * the byte count followed by the bytes, or -1 when the child failed. A failed read or write on the
 * socket ends the server with _exit. writeTo() and readAll() retry after EINTR and treat a
 * zero-byte transfer as failure.
 */
#include "SpeechServer.h"

#include "audio/Speech.h"
#include "audio/SpeechClip.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace coursegen::speechserver {
namespace {

// The other speaker of a dialogue: espeak-ng's female variant of the same voices.
constexpr const char* kSpanishSecondVoice = "es+f3";
constexpr const char* kChineseSecondVoice = "cmn-latn-pinyin+f3";

bool writeTo(int fd, const void* data, size_t size, bool socket) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL makes send on a closed socket return an error instead of raising SIGPIPE;
        // the child's pipe uses plain write.
        const ssize_t n = socket ? ::send(fd, p, size, MSG_NOSIGNAL) : ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

std::vector<char> readToEnd(int fd) {
    std::vector<char> out;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return out;
        out.insert(out.end(), chunk, chunk + n);
    }
}

// A clip's child: says the text, writes rate, channels and samples to fd, and ends.
[[noreturn]] void sayInChild(int fd, const std::vector<char>& utf8, Voice voice) {
    const std::optional<Pcm> pcm =
        speech::synthesize(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())),
                           QString::fromLatin1(voiceName(voice)), tempoOf(voice));
    // _exit skips the exit handlers and static destructors the child shares with the server; exit
    // code 1 tells sayOnce the clip failed.
    if (!pcm) ::_exit(1);
    const int32_t format[2] = {pcm->rate, pcm->channels};
    const bool ok = writeTo(fd, format, sizeof format, false) &&
                    writeTo(fd, pcm->samples.data(), pcm->samples.size() * sizeof(float), false);
    ::_exit(ok ? 0 : 1);
}

// Says one text in a fresh child; empty when nothing could be said.
std::vector<char> sayOnce(const std::vector<char>& utf8, Voice voice, int socket, bool& ok) {
    int fds[2];
    std::vector<char> said;
    ok = false;
    if (::pipe(fds) != 0) return said;
    const pid_t child = ::fork();
    // The child closes its copies of the pipe's read end and of the server's socket, keeping only
    // the pipe's write end.
    if (child == 0) {
        ::close(fds[0]);
        ::close(socket);
        sayInChild(fds[1], utf8, voice);
    }
    ::close(fds[1]);
    // When fork failed (child < 0) nothing is read and ok stays false. Closing fds[1] first lets
    // the read reach end of file once the child exits.
    if (child > 0) said = readToEnd(fds[0]);
    ::close(fds[0]);
    int status = 0;
    // A clip counts only when the child exited normally with status 0, so a partly written pipe is
    // not passed on as a clip.
    ok = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
    return said;
}

}  // namespace

const char* voiceName(Voice voice) {
    switch (voice) {
        case Voice::Spanish:
            return speech::kSpanishVoice;
        case Voice::Chinese:
            return speech::kChineseVoice;
        case Voice::SpanishSecond:
            return kSpanishSecondVoice;
        case Voice::ChineseSecond:
            return kChineseSecondVoice;
    }
    // Reached only for a value outside the four enumerators; falls back to the Spanish voice.
    return speech::kSpanishVoice;
}

int tempoOf(Voice voice) {
    return isChinese(voice) ? speech::kChineseClipTempo : speech::kSpanishClipTempo;
}

std::optional<Voice> voiceNamed(const char* name) {
    for (Voice voice : kVoices)
        if (std::strcmp(name, voiceName(voice)) == 0) return voice;
    return std::nullopt;
}

bool writeAll(int fd, const void* data, size_t size) {
    return writeTo(fd, data, size, true);
}

bool readAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

void serve(int socket, Voice voice) {
    // One fixed word loads the voice here rather than in every child; being always the same,
    // it leaves the engine in the same state in every run.
    if (speech::isAvailable())
        speech::synthesize(QStringLiteral("a"), QString::fromLatin1(voiceName(voice)),
                           tempoOf(voice));
    for (;;) {
        int32_t length = 0;
        // The caller closing its end is how a server is stopped, and a negative length stops it
        // too.
        if (!readAll(socket, &length, sizeof length) || length < 0) ::_exit(0);
        std::vector<char> utf8(static_cast<size_t>(length));
        if (!readAll(socket, utf8.data(), utf8.size())) ::_exit(0);
        bool ok = false;
        const std::vector<char> said = sayOnce(utf8, voice, socket, ok);
        const int32_t size = ok ? int32_t(said.size()) : -1;
        if (!writeAll(socket, &size, sizeof size) ||
            (ok && !writeAll(socket, said.data(), said.size())))
            ::_exit(0);
    }
}

}  // namespace coursegen::speechserver
