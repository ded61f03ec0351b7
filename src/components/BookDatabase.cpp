/*
 * Looks up a book's database file name in the catalogue bound to "Menu_Data" (TB_cBook for word
 * books, TB_jBook for sentence books). It accepts only a bare name of a file that exists in the
 * program's Data folder, and rebinds the kind's alias read-only to that file.
 */
#include "components/BookDatabase.h"

#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "store/Databases.h"
#include "store/Query.h"

#include <QFileInfo>

QString bookAlias(MenuKind kind) {
    return kind == MenuKind::Word ? QStringLiteral("Word_Data") : QStringLiteral("Sentence_Data");
}

bool openBookDatabase(Dialogs& dialogs, MenuKind kind, const QString& book) {
    if (book.isEmpty()) return false;
    Query q("Menu_Data", {"select *", kind == MenuKind::Word ? "From TB_cBook" : "From TB_jBook",
                          "Where Book=:dept1"});
    q.setParam("dept1", book);
    if (!q.open()) return false;
    // A book missing from the catalogue yields an empty name, which the plain-name check below
    // rejects, so it gets the same message as a missing file.
    const QString file = q.isEmpty() ? QString() : q.text("DBFileName");
    // The file name must name a file in the data folder, nothing outside it.
    const bool plainName = !file.isEmpty() && !file.contains('/') && !file.contains('\\') &&
                           file != "." && file != "..";
    const QString relative = QStringLiteral("Data\\") + file;
    if (!plainName || !QFileInfo(ProgramFolder::path(relative)).isFile()) {
        dialogs.message({QStringLiteral("提示"),
                         book + QStringLiteral(" 数据库文件不存在，请重新安装『") +
                             QStringLiteral("Vocalo西班牙语") + QStringLiteral("』软件"),
                         Dialogs::Icon::Question, Dialogs::Ok, false});
        return false;
    }
    // The alias is released first so that the bind below points it at the new book rather than the
    // one bound before.
    Databases::instance().release(bookAlias(kind));
    Databases::instance().bind(bookAlias(kind), relative, Databases::Access::ReadOnly);
    // Only the word alias is checked for being open; the sentence kind counts as bound once the
    // bind is made.
    if (kind == MenuKind::Word) return Databases::instance().database(bookAlias(kind)).isOpen();
    return true;
}
