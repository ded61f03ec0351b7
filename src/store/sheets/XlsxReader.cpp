/*
 * Opens an .xlsx zip package and, in load, follows the package relationships to the workbook part,
 * then the workbook's relationships to each worksheet part, the shared strings and the styles.
 * load keeps the sheet names, one worksheet part name per sheet, the shared string table, the
 * cellXfs indexes that format dates and the date system. readSheet reopens the zip for one sheet,
 * walks its sheetData and turns each cell into text, a bool, a number or a date or time, handing
 * them to a SheetCollector under the caller's limits. Element and attribute names are matched by
 * local name, so any namespace prefix works. open runs load, and readSheet relies on what load
 * filled in.
 */
#include "store/sheets/XlsxReader.h"

#include "store/sheets/Utf8Text.h"
#include "store/sheets/ZipPackage.h"

#include <zip.h>

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

namespace {

using PartRead = ZipPackage::Read;

// One part of a workbook, read whole: a part larger than any sheet a learner types words into is
// refused before it is unpacked.
PartRead readPart(const ZipPackage& zip, const QString& name, QByteArray& out) {
    // The limit is checked by ZipPackage against the member's stated size first and against the
    // bytes actually unpacked after.
    return zip.read(name, SheetLimit::kPartBytes, out);
}

// The part after the last colon: "x:sheet" gives "sheet", "a:b:c" gives "c", and a name without a
// colon is returned whole.
const char* localName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool is(const pugi::xml_node& node, const char* local) {
    return std::strcmp(localName(node.name()), local) == 0;
}

// The first element child with that local name, or a null pugixml node; calls on a null node
// return null nodes and empty values, so chains such as child(child(root, "sheets"), "sheet")
// yield a null node rather than failing.
pugi::xml_node child(const pugi::xml_node& node, const char* local) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && is(c, local)) return c;
    return {};
}

// An attribute by local name ("r:id" and "id" with another prefix alike).
pugi::xml_attribute attribute(const pugi::xml_node& node, const char* local) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(localName(a.name()), local) == 0) return a;
    return {};
}

// Parses in place, without a copy of a part that may hold megabytes: the document borrows
// bytes, which stay untouched while it is read.
bool parse(QByteArray& bytes, pugi::xml_document& doc) {
    // The document points into bytes, so bytes must not be changed or freed while doc is in use;
    // reading another part into the same buffer ends the use of the previous document.
    // parse_ws_pcdata_single keeps a text node made only of whitespace when it is an element's
    // only child, so a cell holding only spaces keeps them.
    return doc.load_buffer_inplace(bytes.data(), size_t(bytes.size()),
                                   pugi::parse_default | pugi::parse_ws_pcdata_single);
}

// Text of a string item: its t, or the t of its rich-text runs; phonetic runs are left out.
// "_xHHHH_" stands for a character XML cannot carry.
QString itemText(const pugi::xml_node& item) {
    QString text;
    bool valid = true;  // bytes that are no UTF-8 get Qt's replacement characters either way
    if (pugi::xml_node t = child(item, "t")) {
        text = decodeUtf8(t.text().get(), &valid);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);  // as Qt's decoder has always read it
    } else {
        // Only "r" children are taken, which leaves out phonetic runs; their t texts are joined as
        // UTF-8 bytes and decoded once.
        QByteArray utf8;
        for (pugi::xml_node r = item.first_child(); r; r = r.next_sibling())
            if (is(r, "r")) utf8 += child(r, "t").text().get();
        text = QString::fromUtf8(utf8);
    }
    // Most items hold no escape, and they are returned without a second pass.
    if (!text.contains(QStringLiteral("_x"))) return text;
    QString decoded;
    for (int i = 0; i < text.size(); ++i) {
        // For "_x0041_" at i the four characters after "_x" are read as hex, 0x41, giving "A", and
        // i moves to the closing underscore. Four characters that are not hex leave the underscore
        // to be copied as it is, and scanning goes on at the next character.
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            bool ok = false;
            const uint code = text.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                decoded += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

// Strips quoted literals, characters escaped by a backslash or following "_" or "*", and bracketed
// sections, then looks for a date or time letter in what is left. "[$-409]yyyy" leaves "yyyy" and
// is a date; "0.00\"days\"" leaves "0.00" and is not; "[h]:mm" leaves ":mm" and counts through the
// m.
bool isDateFormatCode(const QString& code) {
    QString bare;
    bool quoted = false;
    int bracket = 0;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\\' || c == '_' || c == '*')
            ++i;  // the next character is literal
        else if (c == '[')
            ++bracket;
        else if (c == ']')
            bracket = std::max(0, bracket - 1);
        else if (bracket == 0)
            bare += c.toLower();
    }
    for (const QChar c : bare)
        if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 's') return true;
    return false;
}

// Built-in numFmtId values in these ranges are taken as date or time formats; a workbook lists no
// formatCode for them.
bool isBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

// Whole days of the serial give the date and the fraction gives the time of day; a value that is
// not finite or lies outside the range is returned as the plain number. In the 1900 system serial
// 1 is 1900-01-01, 59 and 60 are both 1900-02-28 and 61 is 1900-03-01. A serial of 0.5 there has
// whole 0 and ms 43200000, so it returns the QTime 12:00 alone; a whole serial returns a QDate,
// and anything else a QDateTime.
QVariant serialDate(double serial, bool date1904) {
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466) return serial;
    const double whole = std::floor(serial);
    const qint64 ms = std::llround((serial - whole) * 86400000.0);
    QDate date;
    if (date1904)
        date = QDate(1904, 1, 1).addDays(qint64(whole));
    else if (whole < 60)  // before the 1900 leap-year slip of the 1900 system
        date = QDate(1899, 12, 31).addDays(qint64(whole));
    else
        date = QDate(1899, 12, 30).addDays(qint64(whole));
    if (whole == 0 && !date1904 && ms > 0) return QTime(0, 0).addMSecs(int(ms));
    if (ms == 0) return date;
    return QDateTime(date, QTime(0, 0)).addMSecs(ms);
}

// A row number attribute: 1 … the last sheet row, digits only.
bool rowNumber(const char* text, int& row) {
    // Up to seven digits are accepted, so r cannot overflow before the range check. "12" gives row
    // 11; an empty text, a sign, a trailing character or 0 is refused.
    int r = 0, digits = 0;
    for (; text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        if (digits == 7) return false;
        r = r * 10 + (text[digits] - '0');
    }
    if (digits == 0 || text[digits] != '\0' || r < 1 || r > SheetLimit::kRows) return false;
    row = r - 1;
    return true;
}

// A part that is not in the zip means the file is no workbook; a member libzip cannot read, or
// whose CRC or size does not match, is Damaged.
SheetProblem partProblem(PartRead read) {
    switch (read) {
        case PartRead::Ok:
            return SheetProblem::None;
        case PartRead::Missing:
            return SheetProblem::NotSpreadsheet;
        case PartRead::TooLarge:
            return SheetProblem::TooLarge;
        case PartRead::Damaged:
            break;
    }
    return SheetProblem::Damaged;
}

// Resolves a relationship target against the part that names it. From "xl/workbook.xml",
// "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml" and "../x.xml" gives "x.xml"; a leading
// "/" means the package root. An empty base splits to one empty part, which removeLast drops, so
// targets of the package relationships resolve from the root.
QString resolveTarget(const QString& base, QString target) {
    if (target.startsWith('/')) return target.mid(1);
    QStringList parts = base.split('/');
    parts.removeLast();  // the file name of the part the target is relative to
    for (const QString& p : target.split('/')) {
        if (p == QStringLiteral("..")) {
            if (!parts.isEmpty()) parts.removeLast();
        } else if (p != QStringLiteral(".")) {
            parts << p;
        }
    }
    return parts.join('/');
}

}  // namespace

// problem must point somewhere: it is always written, and a null reader comes back with anything
// but None.
std::unique_ptr<Spreadsheet> XlsxReader::open(const QString& path, SheetProblem* problem) {
    std::unique_ptr<XlsxReader> reader(new XlsxReader(path));
    *problem = reader->load();
    if (*problem != SheetProblem::None) return nullptr;
    return reader;
}

SheetProblem XlsxReader::load() {
    ZipPackage zip(path_);
    if (!zip.isOpen()) {
        if (isEncryptedPackage(path_)) return SheetProblem::Password;
        // A zip whose directory is gone (a cut download) still starts like one.
        return zip.openError() == ZIP_ER_NOZIP && !hasZipHead(path_) ? SheetProblem::NotSpreadsheet
                                                                     : SheetProblem::Damaged;
    }
    // The workbook part named by the package relationships.
    QString workbook = QStringLiteral("xl/workbook.xml");
    QByteArray bytes;
    pugi::xml_document doc;
    if (readPart(zip, QStringLiteral("_rels/.rels"), bytes) == PartRead::Ok && parse(bytes, doc)) {
        for (pugi::xml_node r = child(doc.document_element(), "Relationship"); r;
             r = r.next_sibling()) {
            const QString type = QString::fromUtf8(r.attribute("Type").value());
            if (type.endsWith(QStringLiteral("/officeDocument"))) {
                workbook =
                    resolveTarget(QString(), QString::fromUtf8(r.attribute("Target").value()));
                break;
            }
        }
    }
    // The workbook part is the only required one: a missing part here maps to NotSpreadsheet.
    if (const PartRead read = readPart(zip, workbook, bytes); read != PartRead::Ok)
        return partProblem(read);
    if (!parse(bytes, doc) || !is(doc.document_element(), "workbook")) return SheetProblem::Damaged;
    const pugi::xml_node root = doc.document_element();
    if (pugi::xml_node pr = child(root, "workbookPr")) {
        // "1" or "true" in any case turns on the 1904 date system; any other value, or no
        // attribute, keeps the 1900 system.
        const QString d = QString::fromUtf8(pr.attribute("date1904").value());
        date1904_ =
            d == QStringLiteral("1") || d.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    }
    QStringList ids;
    // Names and relationship ids are kept in the same order, so position i of ids belongs to sheet
    // i; the id is found by local name, whatever its prefix.
    for (pugi::xml_node s = child(child(root, "sheets"), "sheet"); s; s = s.next_sibling()) {
        if (!is(s, "sheet")) continue;
        names_ << QString::fromUtf8(s.attribute("name").value());
        ids << QString::fromUtf8(attribute(s, "id").value());
    }

    // Worksheet parts, shared strings and styles through the workbook's relationships.
    const int slash = workbook.lastIndexOf('/');
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; with no slash, slash is -1, left(0) is
    // empty and the path is "_rels/workbook.xml.rels".
    const QString rels = workbook.left(slash + 1) + QStringLiteral("_rels/") +
                         workbook.mid(slash + 1) + QStringLiteral(".rels");
    QHash<QString, QString> targets;
    QString sharedPart, stylesPart;
    pugi::xml_document relDoc;
    if (readPart(zip, rels, bytes) == PartRead::Ok && parse(bytes, relDoc)) {
        for (pugi::xml_node r = child(relDoc.document_element(), "Relationship"); r;
             r = r.next_sibling()) {
            const QString target =
                resolveTarget(workbook, QString::fromUtf8(r.attribute("Target").value()));
            const QString type = QString::fromUtf8(r.attribute("Type").value());
            // targets maps each relationship Id to its resolved part, to look up the sheets' ids
            // below.
            targets.insert(QString::fromUtf8(r.attribute("Id").value()), target);
            if (type.endsWith(QStringLiteral("/sharedStrings"))) sharedPart = target;
            if (type.endsWith(QStringLiteral("/styles"))) stylesPart = target;
        }
    }
    // A sheet whose id has no relationship falls back on its position: the second sheet becomes
    // "xl/worksheets/sheet2.xml".
    for (int i = 0; i < ids.size(); ++i)
        parts_ << targets.value(ids[i], QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1));

    // A workbook without a shared strings relationship, or whose part is missing, simply has none;
    // any other failed read fails the whole open.
    const PartRead sharedRead =
        sharedPart.isEmpty() ? PartRead::Missing : readPart(zip, sharedPart, bytes);
    if (sharedRead == PartRead::Ok) {
        pugi::xml_document strings;
        if (!parse(bytes, strings)) return SheetProblem::Damaged;
        // An item takes at least "<si><t/></si>": a count past that is not believed, and a file
        // without one gets room for items of a few characters.
        const qint64 stated = strings.document_element()
                                  .attribute("uniqueCount")
                                  .as_llong(strings.document_element().attribute("count").as_llong(
                                      bytes.size() / 24));
        // A 1,200-byte part that claims 1,000,000 items reserves 100 entries; one with no count
        // reserves 50.
        shared_.reserve(qsizetype(std::clamp<qint64>(stated, 0, bytes.size() / 12)));
        qint64 chars = 0;
        for (pugi::xml_node si = strings.document_element().first_child(); si;
             si = si.next_sibling()) {
            if (!is(si, "si")) continue;
            shared_ << itemText(si);
            // Each item is limited to kCellChars and all items together to kSharedChars, so a huge
            // table stops before the sheets are read.
            if (shared_.back().size() > SheetLimit::kCellChars) return SheetProblem::CellTooLong;
            chars += shared_.back().size();
            if (chars > SheetLimit::kSharedChars) return SheetProblem::TooLarge;
        }
    } else if (sharedRead != PartRead::Missing) {
        return partProblem(sharedRead);
    }

    // A styles part that cannot be read leaves every number undated; one that is read but does not
    // parse is Damaged.
    if (!stylesPart.isEmpty() && readPart(zip, stylesPart, bytes) == PartRead::Ok) {
        pugi::xml_document styles;
        if (!parse(bytes, styles)) return SheetProblem::Damaged;
        const pugi::xml_node sheet = styles.document_element();
        QSet<int> dateFormats;
        for (pugi::xml_node f = child(child(sheet, "numFmts"), "numFmt"); f; f = f.next_sibling())
            if (isDateFormatCode(QString::fromUtf8(f.attribute("formatCode").value())))
                dateFormats.insert(f.attribute("numFmtId").as_int());
        int index = 0;
        // index counts only xf elements, so it matches the style index in a cell's s attribute.
        for (pugi::xml_node xf = child(child(sheet, "cellXfs"), "xf"); xf; xf = xf.next_sibling()) {
            if (!is(xf, "xf")) continue;
            const int id = xf.attribute("numFmtId").as_int();
            if (dateFormats.contains(id) || isBuiltInDateFormat(id)) dateStyles_.insert(index);
            ++index;
        }
    }
    return SheetProblem::None;
}

// The zip is reopened on each call, since the reader keeps only the path between calls.
SheetProblem XlsxReader::readSheet(int index, const SheetReadLimits& limits, SheetData& out) {
    out = SheetData();
    if (index < 0 || index >= parts_.size()) return SheetProblem::Empty;
    ZipPackage zip(path_);
    if (!zip.isOpen()) return SheetProblem::Damaged;
    QByteArray bytes;
    if (const PartRead read = readPart(zip, parts_[index], bytes); read != PartRead::Ok)
        return read == PartRead::Missing ? SheetProblem::Damaged : partProblem(read);
    pugi::xml_document doc;
    if (!parse(bytes, doc)) return SheetProblem::Damaged;
    const pugi::xml_node data = child(doc.document_element(), "sheetData");
    SheetCollector cells(limits);
    // A cell takes some 30 bytes of the part ("<c r="B12" t="s"><v>7</v></c>").
    qint64 rows = 0;
    // Every child of sheetData is counted; with about 30 bytes a cell, a 3,000,000-byte part
    // reserves room for 100,000 cells.
    for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) ++rows;
    cells.reserve(bytes.size() / 30, rows);
    // Rows and cells without a reference follow the one before; a reference that is no cell
    // of the sheet, or a row or column counted past the last, is a damaged file.
    int nextRow = 0;
    for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
        if (!is(row, "row")) continue;
        int r = nextRow;
        if (pugi::xml_attribute ra = row.attribute("r"))
            if (!rowNumber(ra.value(), r)) return SheetProblem::Damaged;
        // A row without r that follows the last sheet row is counted past it and refused here.
        if (r >= SheetLimit::kRows) return SheetProblem::Damaged;
        nextRow = r + 1;
        int nextColumn = 0;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (!is(c, "c")) continue;
            int column = nextColumn, cellRow = r;
            if (pugi::xml_attribute ref = c.attribute("r"))
                if (!parseCellReference(ref.value(), column, cellRow)) return SheetProblem::Damaged;
            // The column comes from the cell reference when there is one; a cell without it
            // follows the one before.
            if (column >= SheetLimit::kColumns) return SheetProblem::Damaged;
            nextColumn = column + 1;
            const char* type = c.attribute("t").value();
            const pugi::xml_node v = child(c, "v");
            if (std::strcmp(type, "s") == 0) {
                // Most cells of a word list: a shared text, taken as it is.
                const int i = v.text().as_int(-1);
                // A missing v or an index outside the table gives an empty text rather than a
                // failure.
                const QString text = v && i >= 0 && i < shared_.size() ? shared_[i] : QString();
                if (!cells.addText(r, column, text)) return cells.problem();
                continue;
            }
            QVariant value;
            // Inline strings are decoded like shared ones; b is false only for "0"; str and e keep
            // the formula result or error text; d is parsed as an ISO date and kept as text when
            // that fails.
            if (std::strcmp(type, "inlineStr") == 0) {
                value = itemText(child(c, "is"));
            } else if (std::strcmp(type, "b") == 0) {
                if (v) value = std::strcmp(v.text().get(), "0") != 0;
            } else if (std::strcmp(type, "str") == 0 || std::strcmp(type, "e") == 0) {
                if (v) value = QString::fromUtf8(v.text().get());
            } else if (std::strcmp(type, "d") == 0) {
                const QString iso = QString::fromUtf8(v.text().get());
                const QDateTime t = QDateTime::fromString(iso, Qt::ISODate);
                value = t.isValid() ? QVariant(t) : QVariant(iso);
            } else if (v) {
                bool ok = false;
                const double d = QByteArray(v.text().get()).toDouble(&ok);
                if (!ok)
                    value = QString::fromUtf8(v.text().get());
                else if (dateStyles_.contains(c.attribute("s").as_int(-1)))
                    value = serialDate(d, date1904_);
                else
                    value = d;
            }
            if (!cells.add(r, column, value)) return cells.problem();
        }
    }
    // Only a sheet read to its end replaces out; every early return leaves it empty.
    out = cells.finish();
    return SheetProblem::None;
}
