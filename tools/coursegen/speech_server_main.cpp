// coursegen-speech VOICE: the speech server of the course builder, started by it with its
// socket as file descriptor 3 (see SpeechServer.h).
#include "SpeechServer.h"

#include <cstdio>

int main(int argc, char** argv) {
    const auto voice = argc == 2 ? coursegen::speechserver::voiceNamed(argv[1]) : std::nullopt;
    if (!voice) {
        std::fprintf(stderr, "usage: coursegen-speech es|cmn-latn-pinyin (started by coursegen)\n");
        return 2;
    }
    coursegen::speechserver::serve(3, *voice);
}
