/*
 * Reads an OLE compound file far enough to pull out one named stream, then walks that stream's
 * BIFF8 records. It collects formula results, booleans and error values for each worksheet and
 * notes whether the workbook is encrypted. Compound parses the header and FAT once. Its stream()
 * finds the directory entry and follows either a big-sector chain or, for small streams, a
 * mini-sector chain inside the first entry's stream. scanBiff first walks the workbook globals for
 * sheet names and offsets, stopping at a FILEPASS record, then has sheetCells walk each sheet's
 * own substream from its offset.
 */
#include "store/sheets/BiffScan.h"

#include "store/sheets/Spreadsheet.h"

#include <QtEndian>
#include <cstring>

namespace {

// A FAT value that ends a chain normally; any other value at or past the sector count makes the
// walk fail.
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
// Each directory entry is 128 bytes, and stream() steps through the directory in these units.
constexpr int kDirEntry = 128;

// These readers do no bounds check of their own; callers must have made sure that 2 or 4 bytes
// exist at the given offset.
quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// The sector tables of an OLE compound file; every chain walk is bounded by the sectors the
// file really has, so a loop or a far index in a table ends the walk instead of the program.
class Compound {
  public:
    // file_ is only a reference, so the array passed in must outlive this object, as it does
    // inside compoundStream.
    explicit Compound(const QByteArray& file) : file_(file) { ok_ = load(); }
    bool ok() const { return ok_; }

    QByteArray stream(const QString& name) const {
        // The size asked for covers the whole file, so only the directory chain's own end mark or
        // a failed check stops this read.
        const QByteArray dir = chain(directoryStart_, sectorCount_ * sectorSize_);
        for (qsizetype at = 0; at + kDirEntry <= dir.size(); at += kDirEntry) {
            const int nameBytes = u16(dir, at + 0x40);
            // Only entries whose type byte is 2 (streams) count. nameBytes includes the closing
            // null, so "Workbook" has 18 bytes and yields 18 / 2 − 1 = 8 characters. The 64-byte
            // cap keeps the name inside the area before offset 0x40.
            if (dir[at + 0x42] != 2 || nameBytes < 2 || nameBytes > 64) continue;
            const QString entry = QString::fromUtf16(
                reinterpret_cast<const char16_t*>(dir.constData() + at), nameBytes / 2 - 1);
            // The comparison ignores case, and the first matching entry wins.
            if (entry.compare(name, Qt::CaseInsensitive) != 0) continue;
            const quint32 start = u32(dir, at + 0x74);
            const qint64 size = u32(dir, at + 0x78);
            // Streams below the header's cutoff live in the mini stream. That stream is itself the
            // chain whose start and size sit at 0x74 and 0x78 of the first directory entry.
            if (size < miniCutoff_) {
                const qint64 rootSize = u32(dir, 0x78);
                return miniChain(chain(u32(dir, 0x74), rootSize), start, size);
            }
            return chain(start, size);
        }
        return {};
    }

  private:
    bool load() {
        // A file under 512 bytes cannot hold even the header sector.
        if (file_.size() < 512 || !isCompoundFile(file_)) return false;
        const int shift = u16(file_, 0x1E);
        // The sector shift must be 9 or 12 (512- or 4096-byte sectors) and the mini shift 6, which
        // matches the 64-byte mini sectors that miniChain assumes.
        if ((shift != 9 && shift != 12) || u16(file_, 0x20) != 6) return false;
        sectorSize_ = qint64(1) << shift;
        // The header takes the first sector, so sector n starts at (n + 1) × sectorSize. For
        // example, a 5120-byte file with 512-byte sectors has (5120 − 512) / 512 = 9 sectors,
        // numbered 0 to 8. A partial trailing sector is not counted, which keeps every
        // whole-sector read inside the file.
        sectorCount_ = (file_.size() - sectorSize_) / sectorSize_;
        if (sectorCount_ <= 0) return false;
        directoryStart_ = u32(file_, 0x30);
        miniCutoff_ = u32(file_, 0x38);
        miniFatStart_ = u32(file_, 0x3C);
        miniFatSectors_ = u32(file_, 0x40);

        QVector<quint32> fatSectors;
        // The header lists up to 109 FAT sectors, and the first entry at or past the sector count,
        // such as a free marker, ends the list.
        for (int i = 0; i < 109; ++i) {
            const quint32 s = u32(file_, 0x4C + 4 * i);
            if (s >= sectorCount_) break;
            fatSectors << s;
        }
        quint32 difat = u32(file_, 0x44);
        // More FAT sector numbers come from a chain of DIFAT sectors. Each holds sectorSize / 4 −
        // 1 entries (127 for 512-byte sectors), and its last slot names the next DIFAT sector. A
        // chain with more links than the file has sectors rejects the file.
        for (quint32 k = 0; k < u32(file_, 0x48) && difat < sectorCount_; ++k) {
            if (k > quint32(sectorCount_)) return false;
            const qsizetype base = offset(difat);
            const int entries = int(sectorSize_ / 4) - 1;
            for (int i = 0; i < entries; ++i) {
                const quint32 s = u32(file_, base + 4 * i);
                if (s < sectorCount_) fatSectors << s;
            }
            difat = u32(file_, base + 4 * entries);
        }
        // Refusing more FAT sectors than the file has also bounds fat_ to sectorCount × sectorSize
        // / 4 entries before it is filled.
        if (fatSectors.size() > sectorCount_) return false;
        fat_.reserve(fatSectors.size() * sectorSize_ / 4);
        for (const quint32 s : fatSectors)
            for (qint64 i = 0; i < sectorSize_ / 4; ++i) fat_ << u32(file_, offset(s) + 4 * i);
        return true;
    }

    // Sector numbers count from just after the header sector, which is one sector long.
    qsizetype offset(quint32 sector) const { return qsizetype(sector + 1) * sectorSize_; }

    // The bytes of a chain of sectors, cut to size; empty when the chain leaves the file.
    QByteArray chain(quint32 start, qint64 size) const {
        QByteArray out;
        if (size <= 0) return out;
        quint32 s = start;
        // A chain cannot have more links than there are sectors, so a looping FAT makes the walk
        // fail after sectorCount + 1 steps instead of cycling.
        for (qint64 steps = 0; s != kEndOfChain && out.size() < size; ++steps) {
            if (s >= sectorCount_ || s >= quint32(fat_.size()) || steps > sectorCount_) return {};
            out.append(file_.constData() + offset(s), sectorSize_);
            s = fat_[s];
        }
        // Whole sectors are appended, so the last one is cut back to size. A chain that ends early
        // returns fewer bytes than size.
        return out.left(std::min<qint64>(size, out.size()));
    }

    QByteArray miniChain(const QByteArray& miniStream, quint32 start, qint64 size) const {
        // The mini FAT is an ordinary chain of big sectors, and its entries index 64-byte mini
        // sectors inside miniStream. An index past either table, or more steps than there are mini
        // sectors, returns empty.
        const QByteArray table = chain(miniFatStart_, qint64(miniFatSectors_) * sectorSize_);
        const qint64 entries = table.size() / 4;
        const qint64 miniSectors = miniStream.size() / 64;
        QByteArray out;
        quint32 s = start;
        for (qint64 steps = 0; s != kEndOfChain && out.size() < size; ++steps) {
            if (s >= miniSectors || s >= entries || steps > miniSectors) return {};
            out.append(miniStream.constData() + qsizetype(s) * 64, 64);
            s = u32(table, qsizetype(s) * 4);
        }
        return out.left(std::min<qint64>(size, out.size()));
    }

    const QByteArray& file_;
    bool ok_ = false;
    qint64 sectorSize_ = 512;
    qint64 sectorCount_ = 0;
    quint32 directoryStart_ = 0;
    qint64 miniCutoff_ = 4096;
    quint32 miniFatStart_ = 0;
    quint32 miniFatSectors_ = 0;
    QVector<quint32> fat_;
};

// The BIFF8 record types the scan acts on; every other record is passed over.
enum Record : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kFilePass = 0x002F,
    kBoundSheet = 0x0085,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kBof = 0x0809,
};

// Maps a BIFF error code to its displayed text; any code not listed becomes #N/A.
QString errorText(quint8 code) {
    switch (code) {
        case 0x00:
            return QStringLiteral("#NULL!");
        case 0x07:
            return QStringLiteral("#DIV/0!");
        case 0x0F:
            return QStringLiteral("#VALUE!");
        case 0x17:
            return QStringLiteral("#REF!");
        case 0x1D:
            return QStringLiteral("#NAME?");
        case 0x24:
            return QStringLiteral("#NUM!");
        default:
            return QStringLiteral("#N/A");
    }
}

// A BIFF8 string of count characters at data[at]: one flag byte, then Latin-1 or UTF-16 text.
QString biffString(const QByteArray& data, qsizetype at, int count) {
    // Only bit 0 of the flag byte is read. count comes from the file, so it is cut to the bytes
    // left after the flag: a wide string asking for 5 characters with 6 bytes left yields 3.
    if (at >= data.size()) return {};
    const bool wide = data[at] & 1;
    const qsizetype start = at + 1;
    const qsizetype room = data.size() - start;
    if (wide) {
        const qsizetype chars = std::min<qsizetype>(count, room / 2);
        QString text(chars, Qt::Uninitialized);
        for (qsizetype i = 0; i < chars; ++i) text[i] = QChar(u16(data, start + 2 * i));
        return text;
    }
    return QString::fromLatin1(data.constData() + start, std::min<qsizetype>(count, room));
}

// Walks the records from at; calls visit(type, body) for the records of this substream only
// (embedded charts have their own BOF … EOF) and stops at its EOF or the end of the bytes.
template <typename Visit>
void walk(const QByteArray& stream, qsizetype at, Visit visit) {
    // depth counts BOF records minus EOF records. The substream's own BOF makes it 1; a chart's
    // BOF makes it 2, and the chart's records are skipped until its EOF brings depth back to 1.
    // The substream's EOF is still visited before depth drops to 0 and the walk ends.
    int depth = 0;
    while (at >= 0 && at + 4 <= stream.size()) {
        const quint16 type = u16(stream, at);
        const quint16 length = u16(stream, at + 2);
        // A record whose declared length runs past the stream ends the walk rather than being read
        // in part.
        if (at + 4 + length > stream.size()) return;
        const QByteArray body = QByteArray::fromRawData(stream.constData() + at + 4, length);
        at += 4 + length;
        if (type == kBof) ++depth;
        // visit returning false stops the walk at once.
        if (depth == 1 && !visit(type, body)) return;
        if (type == kEof && --depth <= 0) return;
    }
}

QVector<BiffCell> sheetCells(const QByteArray& stream, qsizetype at) {
    QVector<BiffCell> cells;
    int pending = -1;  // the formula cell waiting for its STRING record
    walk(stream, at, [&](quint16 type, const QByteArray& body) {
        if (type == kFormula && body.size() >= 20) {
            // Every FORMULA clears pending, so a STRING record only fills the latest formula, and
            // only when that formula's result was a string.
            pending = -1;
            BiffCell cell{u16(body, 0), u16(body, 2), {}};
            // The result sits at body offset 6 as a double unless bytes 12–13 are 0xFFFF. In that
            // case byte 6 gives the kind of result and byte 8 holds a bool or an error code.
            if (u16(body, 12) != 0xFFFF) {
                cell.value = qFromLittleEndian<double>(body.constData() + 6);
            } else {
                switch (quint8(body[6])) {
                    case 0:
                        // The cell is stored now without a value, and pending keeps its index so
                        // the following STRING record can fill it.
                        pending = int(cells.size());
                        break;
                    case 1:
                        cell.value = body[8] != 0;
                        break;
                    case 2:
                        cell.value = errorText(quint8(body[8]));
                        break;
                    default:
                        // An empty result: writers that leave the calculation to Excel save
                        // every formula so; the cell stays without a value.
                        break;
                }
            }
            cells << cell;
        } else if (type == kString && pending >= 0 && body.size() >= 3) {
            // A STRING body is a 16-bit character count followed by the flag byte and the text, so
            // the string read starts at offset 2.
            cells[pending].value = biffString(body, 2, u16(body, 0));
            pending = -1;
        } else if (type == kBoolErr && body.size() >= 8) {
            // BOOLERR keeps its value in byte 6 and, in byte 7, whether that value is an error
            // code or a bool.
            const bool error = body[7] != 0;
            cells << BiffCell{
                u16(body, 0), u16(body, 2),
                error ? QVariant(errorText(quint8(body[6]))) : QVariant(body[6] != 0)};
        }
        return true;
    });
    return cells;
}

}  // namespace

// The Compound holds a reference to file, which lives for the whole call.
QByteArray compoundStream(const QByteArray& file, const QString& name) {
    const Compound compound(file);
    return compound.ok() ? compound.stream(name) : QByteArray();
}

BiffScan scanBiff(const QByteArray& file) {
    BiffScan scan;
    const QByteArray stream = compoundStream(file, QStringLiteral("Workbook"));
    // A BIFF8 workbook begins with its globals' BOF of version 0x0600.
    if (stream.size() < 8 || u16(stream, 0) != kBof || u16(stream, 4) != 0x0600) return scan;
    // readable is set before the globals are walked, so an encrypted workbook comes back readable
    // and encrypted with no sheets.
    scan.readable = true;
    QList<std::pair<QString, quint32>> sheets;
    walk(stream, 0, [&](quint16 type, const QByteArray& body) {
        if (type == kFilePass) {
            scan.encrypted = true;
            return false;  // what follows is enciphered
        }
        // Only BOUNDSHEET records of sheet type 0 (worksheets) are kept. Bytes 0–3 give the stream
        // offset of the sheet's BOF, byte 6 the name length, and byte 7 onward the name.
        if (type == kBoundSheet && body.size() >= 8 && body[5] == 0)
            sheets.append({biffString(body, 7, quint8(body[6])), u32(body, 0)});
        return true;
    });
    if (scan.encrypted) return scan;
    // Offsets at or past the end of the stream are dropped. Two sheets with the same name keep the
    // later one's cells, since insert replaces the earlier entry.
    for (const auto& [name, at] : sheets)
        if (at < quint32(stream.size())) scan.sheets.insert(name, sheetCells(stream, at));
    return scan;
}
