#pragma once

#include "SpeechSource.h"

#include <cstddef>
#include <optional>
#include <vector>

// The process side of EspeakSpeech: a server says clips of one voice, each in a fresh child
// forked from it, and answers on a socket. It runs in the helper program coursegen-speech
// (a small process, so forking is cheap) or, when that is missing, in a process forked from
// the caller.
namespace coursegen::speechserver {

const char* voiceName(Voice voice);
int tempoOf(Voice voice);
std::optional<Voice> voiceNamed(const char* name);

// Socket framing. writeAll() on a closed socket fails instead of raising SIGPIPE.
bool writeAll(int fd, const void* data, size_t size);
bool readAll(int fd, void* data, size_t size);

// Serves requests on socket until it is closed: int32 length and UTF-8 text in; int32 length
// (-1 when nothing could be said), int32 rate, int32 channels and float samples out.
[[noreturn]] void serve(int socket, Voice voice);

}  // namespace coursegen::speechserver
