/*
 * Opens a zipped flashcard deck and presents it as a Spreadsheet: each note type is a sheet, each
 * note a row and each field a column. unpack copies the SQLite collection out of the zip into a
 * temporary file, decompressing it with zstd when the entry is the compressed one. load then opens
 * that file read-only with bounds on value size and query work, and readTypes lists the note types
 * with their names and field titles. readSheet reads one type's notes when asked, splitting each
 * note into fields and turning their HTML into plain text with deckFieldText.
 */
#include "store/sheets/DeckReader.h"

#include "store/sheets/SheetFrames.h"
#include "store/sheets/ZipPackage.h"

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// Note type and field names are cut to this many characters.
constexpr int kMaxNameChars = 200;
// 16 << 20 bytes, or 16 MiB.
constexpr qint64 kMaxModelsBytes = 16 << 20;
// Virtual-machine steps a hostile schema may take before the read is stopped (about 2·10⁹).
constexpr int kStepsPerCall = 100000;
constexpr int kMaxCalls = 20000;
// A window this large is more than any collection is compressed with.
constexpr int kMaxWindowLog = 27;

// The compressed collection is used whenever the package holds it, even if the plain one is there
// too.
const char* const kCompressed = "collection.anki21b";
const char* const kPlain = "collection.anki2";

struct Entity {
    const char* name;
    char16_t character;
};
// The named references decoded besides the numeric forms; any other name is left in the text as
// written.
constexpr Entity kEntities[] = {
    {"amp", u'&'},    {"lt", u'<'},     {"gt", u'>'},     {"quot", u'"'},   {"apos", u'\''},
    {"nbsp", u' '},   {"aacute", u'á'}, {"eacute", u'é'}, {"iacute", u'í'}, {"oacute", u'ó'},
    {"uacute", u'ú'}, {"ntilde", u'ñ'}, {"uuml", u'ü'},   {"Aacute", u'Á'}, {"Eacute", u'É'},
    {"Iacute", u'Í'}, {"Oacute", u'Ó'}, {"Uacute", u'Ú'}, {"Ntilde", u'Ñ'}, {"Uuml", u'Ü'},
    {"iexcl", u'¡'},  {"iquest", u'¿'}, {"laquo", u'«'},  {"raquo", u'»'},  {"middot", u'·'},
    {"hellip", u'…'}, {"ndash", u'–'},  {"mdash", u'—'},  {"lsquo", u'‘'},  {"rsquo", u'’'},
    {"ldquo", u'“'},  {"rdquo", u'”'},  {"copy", u'©'},   {"deg", u'°'},    {"times", u'×'},
};

// A character reference at text[at] ('&'): the characters it stands for and its length, or
// nothing when it is none.
bool entity(QStringView text, qsizetype at, QString& out, qsizetype& length) {
    // A reference must end in ';' within 12 characters of the '&', so a stray '&' in ordinary text
    // is copied through unchanged.
    const qsizetype semicolon = text.indexOf(u';', at + 1);
    if (semicolon < 0 || semicolon - at > 12) return false;
    const QStringView name = text.sliced(at + 1, semicolon - at - 1);
    length = semicolon - at + 1;
    // Numeric forms: "&#233;" and "&#xE9;" both give é, each with length 6.
    if (name.startsWith(u'#')) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        const uint code = name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (!ok) return false;
        // Code 0, surrogates and values above U+10FFFF become U+FFFD. A number too large for uint
        // fails toUInt, and the text is then left as written.
        const bool valid = code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        const char32_t c = valid ? char32_t(code) : char32_t(0xFFFD);
        out = QString::fromUcs4(&c, 1);
        return true;
    }
    for (const Entity& e : kEntities)
        if (name == QLatin1String(e.name)) {
            out = QChar(e.character);
            return true;
        }
    return false;
}

// The tag at text[at] ('<') up to its '>'; its lower-case name (without '/') and its length.
bool tag(QStringView text, qsizetype at, QString& name, bool& closing, qsizetype& length) {
    // Attributes and a trailing '/' are ignored: "<BR/>" gives name "br", closing false and length
    // 5. With no later '>' the call fails, and the caller copies the rest of the text literally.
    const qsizetype gt = text.indexOf(u'>', at + 1);
    if (gt < 0) return false;
    qsizetype i = at + 1;
    closing = i < gt && text[i] == u'/';
    if (closing) ++i;
    const qsizetype start = i;
    while (i < gt && (text[i].isLetterOrNumber())) ++i;
    name = text.sliced(start, i - start).toString().toLower();
    length = gt - at + 1;
    return true;
}

// Both the opening and closing forms of these tags become a space, which simplified() later folds
// with its neighbours.
bool isBreak(const QString& name) {
    static const QStringList kBreaks{"br", "div", "p",  "li", "tr", "td", "th", "h1",   "h2",
                                     "h3", "h4",  "h5", "h6", "hr", "ul", "ol", "table"};
    return kBreaks.contains(name);
}

class Statement {
  public:
    // A failed prepare leaves stmt_ null. step() then reports SQLITE_ERROR, and finalizing a null
    // statement does nothing.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    QString text(int column) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                 sqlite3_column_bytes(stmt_, column));
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Views and indexes with that name do not count, and a failed prepare reads as no table.
bool hasTable(sqlite3* db, const char* name) {
    Statement s(db, "SELECT type FROM sqlite_master WHERE name = ?");
    if (!s.ok()) return false;
    sqlite3_bind_text(s.get(), 1, name, -1, SQLITE_STATIC);
    return s.step() == SQLITE_ROW && s.text(0) == QStringLiteral("table");
}

QString shortName(const QString& name) {
    return name.left(kMaxNameChars);
}

}  // namespace

// For example, "a<br>b&amp;c[sound:x.mp3]" becomes "a b&c": the break adds a space, the reference
// is decoded and the sound reference is dropped.
QString deckFieldText(QStringView html) {
    QString out;
    out.reserve(html.size());
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html[i];
        if (c == u'<') {
            QString name;
            bool closing = false;
            qsizetype length = 0;
            // An unclosed '<' and everything after it stay as text.
            if (!tag(html, i, name, closing, length)) {
                out += html.sliced(i);
                break;
            }
            i += length;
            if (isBreak(name)) out += u' ';
            // Only an opening style or script tag starts the skip; a stray closing one is simply
            // dropped like any other tag.
            if (!closing && (name == QStringLiteral("style") || name == QStringLiteral("script"))) {
                // Their content is no text: skip to the closing tag, or to the end.
                const qsizetype close =
                    html.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
                const qsizetype gt = close < 0 ? -1 : html.indexOf(u'>', close);
                i = gt < 0 ? html.size() : gt + 1;
            }
            continue;
        }
        // A sound reference without a closing ']' stays in the text.
        if (c == u'[' && html.sliced(i).startsWith(QStringLiteral("[sound:"))) {
            const qsizetype close = html.indexOf(u']', i);
            if (close >= 0) {
                i = close + 1;
                continue;
            }
        }
        if (c == u'&') {
            QString decoded;
            qsizetype length = 0;
            if (entity(html, i, decoded, length)) {
                out += decoded;
                i += length;
                continue;
            }
        }
        out += c;
        ++i;
    }
    // simplified() trims both ends and folds each run of whitespace, including the spaces added
    // for breaks, into one space.
    return out.simplified();
}

// The body runs before any member is destroyed, so the database is closed before the temporary
// file it reads goes away.
DeckReader::~DeckReader() {
    if (db_) sqlite3_close_v2(db_);
}

// problem must point to a variable. It always receives the outcome, and a reader is returned only
// when that outcome is None.
std::unique_ptr<Spreadsheet> DeckReader::open(const QString& path, SheetProblem* problem) {
    std::unique_ptr<DeckReader> reader(new DeckReader);
    *problem = reader->load(path);
    if (*problem != SheetProblem::None) return nullptr;
    return reader;
}

SheetProblem DeckReader::load(const QString& path) {
    if (const SheetProblem p = unpack(path); p != SheetProblem::None) return p;
    // Percent-encoding the path, while keeping '/', stops characters such as '?' or '#' in it from
    // being read as URI syntax. immutable=1 tells SQLite the file will not change, so it takes no
    // locks.
    const QByteArray uri =
        "file:" + QUrl::toPercentEncoding(collection_->fileName(), "/") + "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK)
        return SheetProblem::Damaged;
    // The collection comes from outside: no schema code, no value larger than a field may be,
    // and a bound on the work its queries can be made to do.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Longer values fail with SQLITE_TOOBIG, which readSheet reports as CellTooLong.
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, int(4 * SheetLimit::kFieldBytes));
    // The handler runs every kStepsPerCall steps and interrupts the statement once its count
    // passes kMaxCalls. progressCalls_ is shared by every statement on this connection, and an
    // interrupted step makes readTypes or readSheet return Damaged.
    sqlite3_progress_handler(
        db_, kStepsPerCall,
        [](void* calls) { return ++*static_cast<int*>(calls) > kMaxCalls ? 1 : 0; },
        &progressCalls_);
    return readTypes();
}

SheetProblem DeckReader::unpack(const QString& path) {
    ZipPackage zip(path);
    // A file that libzip does not take for a zip and that lacks a zip header is not a deck at all;
    // any other open failure means a damaged one.
    if (!zip.isOpen())
        return zip.openError() == ZIP_ER_NOZIP && !hasZipHead(path) ? SheetProblem::NotSpreadsheet
                                                                    : SheetProblem::Damaged;
    const bool compressed = zip.has(QLatin1String(kCompressed));
    // A zip without either collection entry is some other archive.
    if (!compressed && !zip.has(QLatin1String(kPlain))) return SheetProblem::NotSpreadsheet;

    // The XXXXXX part is filled in to make the name unique, and the file stays open for the writes
    // below.
    collection_ = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                   QStringLiteral("/vocalo-deck-XXXXXX.db"));
    if (!collection_->open()) return SheetProblem::Failed;
    qint64 written = 0;
    bool full = false;
    // write caps the total bytes written after decompression at kDeckBytes. full records that this
    // cap, not a write error, stopped the copy.
    const auto write = [&](const char* data, qint64 size) {
        if (written + size > SheetLimit::kDeckBytes) {
            full = true;
            return false;
        }
        written += size;
        return collection_->write(data, size) == size;
    };
    ZipPackage::Read read;
    if (!compressed) {
        read = zip.stream(QLatin1String(kPlain), SheetLimit::kDeckBytes, write);
    } else {
        std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> dctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
        if (!dctx) return SheetProblem::Failed;
        // Frames that need a window above 2^27 bytes fail to decode instead of making the
        // decompressor allocate that window.
        ZSTD_DCtx_setParameter(dctx.get(), ZSTD_d_windowLogMax, kMaxWindowLog);
        QByteArray buffer(qsizetype(ZSTD_DStreamOutSize()), Qt::Uninitialized);
        // last keeps the decompressor's latest hint; 0 means every frame seen so far is complete.
        size_t last = 0;
        read = zip.stream(QLatin1String(kCompressed), SheetLimit::kDeckBytes,
                          [&](const char* data, qint64 size) {
                              ZSTD_inBuffer in{data, size_t(size), 0};
                              // Each input chunk is fed until it is consumed, and the output
                              // buffer is written out after every call so its whole size is free
                              // again.
                              while (in.pos < in.size) {
                                  ZSTD_outBuffer out{buffer.data(), size_t(buffer.size()), 0};
                                  last = ZSTD_decompressStream(dctx.get(), &out, &in);
                                  if (ZSTD_isError(last)) return false;
                                  if (!write(buffer.constData(), qint64(out.pos))) return false;
                              }
                              return true;
                          });
        // Until the last frame is complete (0) the decompressor may hold output; a stream that
        // wants more input than there is was cut.
        while (read == ZipPackage::Read::Ok && last != 0) {
            ZSTD_inBuffer in{nullptr, 0, 0};
            ZSTD_outBuffer out{buffer.data(), size_t(buffer.size()), 0};
            last = ZSTD_decompressStream(dctx.get(), &out, &in);
            // With no input left, a call that produces nothing while last is still nonzero means
            // the data ended inside a frame.
            if (ZSTD_isError(last) || out.pos == 0 || !write(buffer.constData(), qint64(out.pos)))
                read = ZipPackage::Read::Damaged;
        }
    }
    // The cap is checked first, because hitting it also makes the read fail.
    if (full || read == ZipPackage::Read::TooLarge) return SheetProblem::TooLarge;
    // Flushing makes the bytes visible to SQLite, which opens the file by name rather than through
    // this handle.
    if (read != ZipPackage::Read::Ok || !collection_->flush()) return SheetProblem::Damaged;
    return SheetProblem::None;
}

SheetProblem DeckReader::readTypes() {
    if (!hasTable(db_, "notes")) return SheetProblem::Damaged;
    // The note types in the order their first notes were made, with their names and fields
    // from the newer tables or from the older JSON of the col table.
    QHash<qint64, QString> typeNames;
    QHash<qint64, QStringList> fields;
    // Newer collections keep note types and fields in their own tables. Fields are sorted by ord
    // so that titles line up with the field positions inside each note.
    if (hasTable(db_, "notetypes")) {
        Statement s(db_, "SELECT id, name FROM notetypes");
        while (s.step() == SQLITE_ROW)
            typeNames.insert(sqlite3_column_int64(s.get(), 0), shortName(s.text(1)));
        if (hasTable(db_, "fields")) {
            Statement f(db_, "SELECT ntid, name FROM fields ORDER BY ntid, ord");
            while (f.step() == SQLITE_ROW)
                fields[sqlite3_column_int64(f.get(), 0)] << shortName(f.text(1));
        }
    } else if (hasTable(db_, "col")) {
        Statement s(db_, "SELECT models FROM col");
        // A models value over kMaxModelsBytes is not parsed, which leaves every type with the
        // numbered fallback name below.
        if (s.step() == SQLITE_ROW && sqlite3_column_bytes(s.get(), 0) <= kMaxModelsBytes) {
            const QJsonObject models = QJsonDocument::fromJson(s.text(0).toUtf8()).object();
            for (auto it = models.begin(); it != models.end(); ++it) {
                const QJsonObject model = it.value().toObject();
                // The JSON keys are type ids as text, and a key that is not a number becomes 0.
                const qint64 id = it.key().toLongLong();
                typeNames.insert(id, shortName(model.value(QStringLiteral("name")).toString()));
                QMap<int, QString> byOrder;
                const QJsonArray flds = model.value(QStringLiteral("flds")).toArray();
                for (const QJsonValue& f : flds) {
                    const QJsonObject field = f.toObject();
                    // A field without ord takes the next free count, so unnumbered fields keep
                    // their array order; two fields with the same ord keep the later name.
                    byOrder.insert(field.value(QStringLiteral("ord")).toInt(byOrder.size()),
                                   shortName(field.value(QStringLiteral("name")).toString()));
                }
                fields.insert(id, byOrder.values());
            }
        }
    }
    // Types are ordered by the smallest note id of each, and a type with no notes is not listed at
    // all.
    Statement types(db_, "SELECT mid FROM notes GROUP BY mid ORDER BY min(id)");
    if (!types.ok()) return SheetProblem::Damaged;
    int rc;
    while ((rc = types.step()) == SQLITE_ROW) {
        // The check comes before each append, so exactly kMaxNames types pass and one more refuses
        // the whole deck.
        if (types_.size() == SheetFrames::kMaxNames) return SheetProblem::TooLarge;
        const qint64 id = sqlite3_column_int64(types.get(), 0);
        types_ << id;
        QString name = typeNames.value(id);
        // A type with no stored name is numbered by its position from 1, so the third type listed
        // gets 3.
        if (name.isEmpty()) name = QStringLiteral("笔记类型%1").arg(types_.size());
        names_ << name;
        // fieldNames_ stays parallel to types_ and names_, and a type with no known fields gets an
        // empty list.
        fieldNames_ << fields.value(id);
    }
    // Any end other than SQLITE_DONE, such as an interrupt from the progress handler, counts as
    // damage.
    return rc == SQLITE_DONE ? SheetProblem::None : SheetProblem::Damaged;
}

SheetProblem DeckReader::readSheet(int index, const SheetReadLimits& limits, SheetData& out) {
    // out is cleared first, so every failure below leaves an empty sheet.
    out = SheetData();
    // An index outside the listed types yields an empty sheet, not an error.
    if (index < 0 || index >= types_.size()) return SheetProblem::Empty;
    Statement notes(db_, "SELECT flds FROM notes WHERE mid = ? ORDER BY id");
    if (!notes.ok()) return SheetProblem::Damaged;
    sqlite3_bind_int64(notes.get(), 1, types_[index]);
    SheetCollector cells(limits);
    int row = 0;
    int rc;
    while ((rc = notes.step()) == SQLITE_ROW) {
        // The check runs after a note is fetched but before it is added, so exactly kRows notes
        // pass and one more fails.
        if (row >= SheetLimit::kRows) return SheetProblem::TooLarge;
        const char* flds = reinterpret_cast<const char*>(sqlite3_column_text(notes.get(), 0));
        const qsizetype size = sqlite3_column_bytes(notes.get(), 0);
        // A NULL flds value gives a null pointer and is read as a single empty field.
        const QByteArrayView all(flds, flds ? size : 0);
        qsizetype start = 0;
        // Fields are split at 0x1F while start <= size: "a\x1fb" gives "a" and "b", and "a\x1f"
        // gives "a" and an empty last field.
        for (int column = 0; start <= all.size(); ++column) {
            qsizetype end = all.indexOf('\x1f', start);
            if (end < 0) end = all.size();
            // Field length is checked in UTF-8 bytes, before decoding.
            if (end - start > SheetLimit::kFieldBytes) return SheetProblem::CellTooLong;
            // A note with more separators than kColumns allows is treated as damaged.
            if (column >= SheetLimit::kColumns) return SheetProblem::Damaged;
            const QString text = deckFieldText(QString::fromUtf8(all.sliced(start, end - start)));
            // The collector applies the caller's limits, and its own problem is passed on
            // unchanged.
            if (!cells.add(row, column, text)) return cells.problem();
            start = end + 1;
        }
        ++row;
    }
    // SQLITE_TOOBIG comes from the length limit set in load.
    if (rc != SQLITE_DONE)
        return rc == SQLITE_TOOBIG ? SheetProblem::CellTooLong : SheetProblem::Damaged;
    out = cells.finish();
    const QStringList& names = fieldNames_[index];
    // Titles follow the columns the collector kept, and a column without a field name gets an
    // empty title.
    for (const int c : out.columns) out.titles << names.value(c);
    return SheetProblem::None;
}
