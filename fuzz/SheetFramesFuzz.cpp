// The program's side of the reading process: any bytes, cut anywhere, are a valid answer, an
// invalid one or an unfinished one, never a crash; a valid answer is a sheet the import can
// take, the same however the bytes were cut, and sent again it reads back the same.
#include "SheetCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const qsizetype piece = 1 + data[0] % 64;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    SheetFrameDecoder whole, cut;
    whole.feed(bytes);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        cut.feed(bytes.sliced(at, std::min(piece, bytes.size() - at)));
    FUZZ_CHECK(whole.state() == cut.state(), "the same answer however the pipe cuts it");
    if (whole.state() != SheetFrameDecoder::State::Done) return 0;
    FUZZ_CHECK(whole.problem() == cut.problem() && whole.names() == cut.names(), "same answer");
    if (whole.problem() != SheetProblem::None) return 0;
    checkSheet(whole.sheet(), SheetLimit::kRows);
    checkFramesRoundTrip(whole.names(), whole.sheet());
    return 0;
}
