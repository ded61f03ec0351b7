/*
 * Reads a lesson's document titles, in row order, from the TB_LessonDoc table of the Menu_Data
 * connection.
 */
#include "components/LessonDocs.h"

#include "store/Databases.h"

#include <QSqlQuery>

QStringList lessonDocTitles(MenuKind kind, const QString& lesson) {
    QSqlDatabase db = Databases::instance().database(QStringLiteral("Menu_Data"));
    // A closed connection or a catalogue without the table yields an empty list instead of a
    // failing query.
    if (!db.isOpen() || !db.tables().contains(QStringLiteral("TB_LessonDoc"), Qt::CaseInsensitive))
        return {};
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("select Title From TB_LessonDoc Where Section=:dept1 And "
                       "Lesson=:dept2 Order By rowid"));
    // The word catalogue matches the section "words"; any other kind matches "sentences".
    q.bindValue(QStringLiteral(":dept1"),
                kind == MenuKind::Word ? QStringLiteral("words") : QStringLiteral("sentences"));
    q.bindValue(QStringLiteral(":dept2"), lesson);
    QStringList titles;
    if (!q.exec()) return titles;
    while (q.next())
        if (const QString title = q.value(0).toString(); !title.isEmpty()) titles << title;
    return titles;
}
