/*
 * Starts and hands out the speech servers behind EspeakSpeech. The first synthesize() call starts
 * perVoice servers for each voice under the mutex, using the coursegen-speech helper when it sits
 * beside the program and forking this process otherwise; each server gets its socket end on fd 3.
 * synthesize() takes an idle server of the voice, waiting on the condition variable while all are
 * busy, exchanges the framed text outside the lock, then returns the server and unpacks the reply
 * into a Pcm. The destructor closes every socket, which ends each server, and reaps them.
 */
#include "SpeechSource.h"

#include "SpeechServer.h"
#include "audio/Speech.h"

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

namespace coursegen {

using namespace speechserver;

struct EspeakSpeech::Servers {
    struct Server {
        pid_t pid = -1;
        int socket = -1;
    };

    int perVoice;
    std::mutex mutex;
    std::condition_variable freed;
    bool started = false;
    // count holds how many servers of a voice were started, so a voice with none fails at once
    // instead of waiting forever for an idle one.
    std::vector<Server> idle[kVoiceCount];  // by voice
    int count[kVoiceCount] = {};
    std::vector<Server> all;

    explicit Servers(int n) : perVoice(std::max(1, n)) {}

    // The helper program beside the running one, or empty.
    static QString helper() {
        if (!QCoreApplication::instance()) return {};
        const QString path =
            QDir(QCoreApplication::applicationDirPath()).filePath("coursegen-speech");
        return QFileInfo(path).isExecutable() ? path : QString();
    }

    // Under mutex. Starts the servers; one that cannot be started is left out.
    void start() {
        // Set before starting, so servers that failed to start are not tried again on later calls.
        started = true;
        const QByteArray program = QFile::encodeName(helper());
        for (Voice voice : kVoices) {
            for (int i = 0; i < perVoice; ++i) {
                int pair[2];
                // SOCK_CLOEXEC keeps this pair out of other programs started later; the server's
                // copy on fd 3 is made by dup2, which does not carry the flag.
                if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) continue;
                const pid_t pid =
                    program.isEmpty() ? forkServer(pair, voice) : spawnServer(program, pair, voice);
                ::close(pair[1]);
                if (pid <= 0) {
                    ::close(pair[0]);
                    continue;
                }
                const Server server{pid, pair[0]};
                idle[int(voice)].push_back(server);
                ++count[int(voice)];
                all.push_back(server);
            }
        }
    }

    // A fresh small process: forking it for every clip costs little.
    static pid_t spawnServer(const QByteArray& program, const int pair[2], Voice voice) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pair[1], 3);
        // Leaves the spawned program with stdin, stdout, stderr and the socket on 3.
        posix_spawn_file_actions_addclosefrom_np(&actions, 4);
        char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(voiceName(voice)),
                        nullptr};
        pid_t pid = -1;
        if (::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Without the helper: a copy of this process, which carries all its memory along.
    static pid_t forkServer(const int pair[2], Voice voice) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(pair[1], 3);
            ::close_range(4, ~0U, 0);
            serve(3, voice);
        }
        return pid;
    }

    ~Servers() {
        // A server reads the end of its requests and ends.
        for (const Server& s : all) ::close(s.socket);
        for (const Server& s : all) ::waitpid(s.pid, nullptr, 0);
    }
};

EspeakSpeech::EspeakSpeech(int serversPerVoice)
    : servers_(std::make_unique<Servers>(serversPerVoice)) {}

EspeakSpeech::~EspeakSpeech() = default;

QByteArray EspeakSpeech::identity(Voice voice) const {
    return QByteArray("espeak-ng ") + VOCALO_ESPEAK_VERSION + " voice " + voiceName(voice) +
           " tempo " + QByteArray::number(tempoOf(voice)) + " fresh child phoneme input";
}

std::optional<Pcm> EspeakSpeech::synthesize(Voice voice, const QString& text) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    Servers& s = *servers_;
    Servers::Server server;
    {
        std::unique_lock lock(s.mutex);
        if (!s.started) s.start();
        if (s.count[int(voice)] == 0) return std::nullopt;
        std::vector<Servers::Server>& idle = s.idle[int(voice)];
        // Waits while every server of this voice is busy; count > 0 means one will come back.
        s.freed.wait(lock, [&] { return !idle.empty(); });
        server = idle.back();
        idle.pop_back();
    }
    const QByteArray utf8 = text.toUtf8();
    const int32_t length = int32_t(utf8.size());
    int32_t size = -1;
    std::vector<char> said;
    // The exchange runs without the lock, so several servers of one voice say clips at once.
    bool ok = writeAll(server.socket, &length, sizeof length) &&
              writeAll(server.socket, utf8.constData(), size_t(utf8.size())) &&
              readAll(server.socket, &size, sizeof size);
    if (ok && size >= 0) {
        said.resize(size_t(size));
        ok = readAll(server.socket, said.data(), said.size());
    }
    {
        std::lock_guard lock(s.mutex);
        s.idle[int(voice)].push_back(server);
    }
    // notify_all, because waiters of every voice share one condition variable and each rechecks
    // its own voice's list.
    s.freed.notify_all();
    const size_t header = 2 * sizeof(int32_t);
    // The reply must hold rate and channels as two int32 and then a whole number of floats; for
    // example, 8 + 4000 bytes gives 1000 samples.
    if (!ok || size < 0 || said.size() < header || (said.size() - header) % sizeof(float) != 0)
        return std::nullopt;
    int32_t format[2];
    std::memcpy(format, said.data(), header);
    Pcm pcm;
    pcm.rate = format[0];
    pcm.channels = format[1];
    pcm.samples.resize((said.size() - header) / sizeof(float));
    std::memcpy(pcm.samples.data(), said.data() + header, pcm.samples.size() * sizeof(float));
    if (pcm.samples.empty() || pcm.rate <= 0 || pcm.channels <= 0) return std::nullopt;
    return pcm;
}

bool EspeakSpeech::isAvailable() {
    return speech::isAvailable();
}

}  // namespace coursegen
