#include "components/BookDatabase.h"
#include "components/BookLesson.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSqlQuery>
#include <cstdio>

namespace {

const QStringList kWords{"uno",   "dos",  "tres",  "cuatro", "cinco", "seis",
                         "siete", "ocho", "nueve", "diez",   "once",  "doce"};

// A word book whose lesson "L" holds word n on row n + 1 with the clips "<tag>-es-<word>" and
// "<tag>-zh-<word>"; reversed, the rows are written the other way round (a rebuilt book).
void makeBook(const QString& file, const QString& tag, bool reversed) {
    Databases::instance().bind("Build", file, Databases::Access::Create);
    {
        QSqlDatabase db = Databases::instance().database("Build");
        Schema::create(db, Schema::Kind::WordBook);
        QSqlQuery q(db);
        q.prepare(
            "insert into TB_Word (rowid, DanCi, CiYi, Sound_Vq, Sound_Chi, Lesson) "
            "values (?,?,'',?,?,'L')");
        for (qsizetype k = 0; k < kWords.size(); ++k) {
            const qsizetype i = reversed ? kWords.size() - 1 - k : k;
            const QString& w = kWords[i];
            q.addBindValue(i + 1);
            q.addBindValue(w);
            q.addBindValue((tag + "-es-" + w).toUtf8());
            q.addBindValue((tag + "-zh-" + w).toUtf8());
            ASSERT_TRUE(q.exec());
        }
    }
    Databases::instance().release("Build");
}

// Clips are read a batch of items ahead on a statement kept with the connection: a book
// renamed over the one the lesson came from is read afresh, each item still on its own row.
TEST(BookLesson, ClipsFollowTheBookFileWhenItIsReplaced) {
    TempProgramFolder folder;
    makeBook("Data/book.dat", "old", false);
    Databases::instance().bind(bookAlias(MenuKind::Word), "Data/book.dat",
                               Databases::Access::ReadOnly, false);
    BookLesson lesson;
    ASSERT_TRUE(lesson.load(MenuKind::Word, "L", StoreKeys::FieldKeys::builtIn()));
    ASSERT_EQ(lesson.items().size(), size_t(kWords.size()));
    const auto expect = [&lesson](int item, const QString& tag) {
        const QString w = kWords[item];
        EXPECT_EQ(lesson.clip(item, Voice::Spanish), (tag + "-es-" + w).toUtf8()) << item;
        EXPECT_EQ(lesson.clip(item, Voice::Chinese), (tag + "-zh-" + w).toUtf8()) << item;
    };
    expect(0, "old");
    expect(1, "old");

    makeBook("Data/new.dat", "new", true);
    ASSERT_EQ(std::rename(QFile::encodeName(folder.root() + "Data/new.dat").constData(),
                          QFile::encodeName(folder.root() + "Data/book.dat").constData()),
              0);
    // Past the batch read before the rename, then back to its first item.
    for (int item : {9, 10, 11, 0, 5}) expect(item, "new");
    Databases::instance().reset();
}

}  // namespace
