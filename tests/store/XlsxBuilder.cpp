/*
 * Writes small xlsx workbooks for reader tests: the caller turns grids into sheet XML and a
 * shared-string list, and the writer zips them with the package parts that point to them.
 * sharedTextRows appends every cell's text to the caller's shared list and refers to it by index,
 * so it runs before writeXlsx, which takes that list as book.shared. writeXlsx builds content
 * types, package and workbook relationships, the workbook, one part per sheet, shared strings and
 * styles, then writes them with libzip, leaving out the part named by book.dropPart so tests can
 * build broken workbooks.
 */
#include "XlsxBuilder.h"

#include <zip.h>

#include <QFile>
#include <vector>

// Qt escapes <, >, & and the double quote, so the result fits both element text and the
// double-quoted attributes written here.
QString xmlText(const QString& text) {
    return text.toHtmlEscaped();
}

// Indices go on from the list's current size, so sheets built one after another into the same list
// share one string table. With an empty list, {{"x","y"}} gives row 1 with cells A1 and B1 holding
// 0 and 1, and shared becomes x, y. Column letters come from 'A' plus the column index.
QString sharedTextRows(const QVector<QStringList>& rows, QStringList& shared) {
    QString xml;
    for (int r = 0; r < rows.size(); ++r) {
        xml += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString ref = QChar('A' + c) + QString::number(r + 1);
            xml += QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(ref).arg(shared.size());
            shared << rows[r][c];
        }
        xml += QStringLiteral("</row>");
    }
    return xml;
}

bool writeXlsx(const QString& path, const XlsxBook& book) {
    const QString main =
        QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    const QString rel =
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    std::vector<std::pair<QString, QByteArray>> parts;
    // Real readers (openpyxl, Excel) find the parts through their content types.
    const QString ct =
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");
    QString overrides = "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + ct +
                        "sheet.main+xml\"/><Override PartName=\"/xl/sharedStrings.xml\" "
                        "ContentType=\"" +
                        ct +
                        "sharedStrings+xml\"/><Override PartName=\"/xl/styles.xml\" "
                        "ContentType=\"" +
                        ct + "styles+xml\"/>";
    // One override per sheet, numbered from 1 like the sheet parts written below.
    for (int i = 0; i < book.sheets.size(); ++i)
        overrides += QStringLiteral(
                         "<Override PartName=\"/xl/worksheets/sheet%1.xml\" "
                         "ContentType=\"%2worksheet+xml\"/>")
                         .arg(i + 1)
                         .arg(ct);
    parts.push_back({"[Content_Types].xml",
                     ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                      "<Default Extension=\"rels\" "
                      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
                      overrides + "</Types>")
                         .toUtf8()});
    parts.push_back(
        {"_rels/.rels", ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId1\" Type=\"" +
                         rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
                            .toUtf8()});
    QString sheets, rels;
    // Sheet i gets sheetId i+1, relationship rId(i+1) and the part worksheets/sheet(i+1).xml, so
    // all three numbers agree.
    for (int i = 0; i < book.sheets.size(); ++i) {
        sheets += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>")
                      .arg(xmlText(book.sheets[i].name))
                      .arg(i + 1);
        rels += QStringLiteral(
                    "<Relationship Id=\"rId%1\" Type=\"%2/worksheet\" "
                    "Target=\"worksheets/sheet%1.xml\"/>")
                    .arg(i + 1)
                    .arg(rel);
        parts.push_back({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1),
                         ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + main +
                          "\"><sheetData>" + book.sheets[i].sheetData + "</sheetData></worksheet>")
                             .toUtf8()});
    }
    const int n = int(book.sheets.size());
    // Shared strings and styles take the two IDs after the sheets; with two sheets they are rId3
    // and rId4.
    rels += QStringLiteral(
                "<Relationship Id=\"rId%1\" Type=\"%2/sharedStrings\" "
                "Target=\"sharedStrings.xml\"/>"
                "<Relationship Id=\"rId%3\" Type=\"%2/styles\" Target=\"styles.xml\"/>")
                .arg(n + 1)
                .arg(rel)
                .arg(n + 2);
    parts.push_back(
        {"xl/workbook.xml",
         ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" +
          rel + "\">" + (book.date1904 ? "<workbookPr date1904=\"1\"/>" : "<workbookPr/>") +
          "<sheets>" + sheets + "</sheets></workbook>")
             .toUtf8()});
    parts.push_back({"xl/_rels/workbook.xml.rels",
                     ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                      rels + "</Relationships>")
                         .toUtf8()});
    QString strings;
    for (const QString& s : book.shared)
        strings += "<si><t xml:space=\"preserve\">" + xmlText(s) + "</t></si>";
    parts.push_back(
        {"xl/sharedStrings.xml",
         ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"" + main + "\" count=\"" +
          QString::number(book.shared.size()) + "\">" + strings + "</sst>")
             .toUtf8()});
    // Style index 0 is the general format, so cellFormats[i] becomes style index i+1 for cells
    // that name it.
    QString xfs = "<xf numFmtId=\"0\"/>";
    for (const QString& id : book.cellFormats) xfs += "<xf numFmtId=\"" + id + "\"/>";
    parts.push_back(
        {"xl/styles.xml",
         ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"" + main + "\"><numFmts>" +
          book.numFmts + "</numFmts><cellXfs>" + xfs + "</cellXfs></styleSheet>")
             .toUtf8()});

    QFile::remove(path);
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return false;
    for (const auto& [name, bytes] : parts) {
        // A part named by dropPart is left out, giving an archive without it.
        if (name == book.dropPart) continue;
        // libzip reads the buffer at zip_close: hand it a copy it frees.
        void* copy = malloc(size_t(bytes.size()));
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_source_t* source = zip_source_buffer(zip, copy, zip_uint64_t(bytes.size()), 1);
        // On failure the source was not taken by the archive, so it is freed here, and zip_discard
        // drops the archive without writing it.
        if (!source || zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
    }
    // zip_close reads the buffers and writes the archive; only a zero return counts as written.
    return zip_close(zip) == 0;
}
