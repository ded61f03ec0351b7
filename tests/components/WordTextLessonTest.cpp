/*
 * Writes a word book and a sentence book into a temporary program folder, binds them read-only as
 * Word_Data and Sentence_Data, and checks how WordTextLesson::load fills the shared WorkingTable
 * with one lesson's items. SetUp writes each book through fill(), whose row callback enciphers the
 * Spanish text and, through cipher(), the Chinese. fill() releases its build connection before the
 * books are bound. The tests read values back with column(), which walks records 1 to
 * recordCount(), and expect a missing or non-cipher Chinese text to load as empty.
 */
#include "components/WordTextLesson.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StoreKeys.h"
#include "store/WorkingTable.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QSqlQuery>

namespace {

using Content = WordTextLesson::Content;
using F = StoreKeys::Field;

// A word book and a sentence book: lesson "L" of three items each, one with its Chinese text
// missing and one whose Chinese text is not cipher text; lesson "M" of one item elsewhere.
class WordTextLessonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fill("Data/w.dat", Schema::Kind::WordBook,
             "insert into TB_Word (DanCi, YinBiao, CiXing, CiYi, Sound_Vq, Sound_Chi, Lesson, "
             "Unit, Book) values (?,?,?,?,?,?,?,?,?)",
             [](const QString& es, const QVariant& zh, const QString& lesson) {
                 // Only the Spanish and Chinese text are enciphered; the other columns are stored
                 // plain, so the loaded word clip for "dos" is the bytes es-dos.
                 return QVariantList{StoreKeys::encipher(F::DanCi, es),
                                     "[" + es + "]",
                                     "m.",
                                     cipher(F::CiYi, zh),
                                     QByteArray("es-" + es.toUtf8()),
                                     QByteArray("zh"),
                                     lesson,
                                     "U",
                                     "B"};
             });
        fill("Data/s.dat", Schema::Kind::SentenceBook,
             "insert into TB_Sentence (JuZi, JuYi, Sound_Vq, Sound_Chi, Lesson, Unit, Book) values "
             "(?,?,?,?,?,?,?)",
             [](const QString& es, const QVariant& zh, const QString& lesson) {
                 // Each sentence gets a fixed " ¿sí?" suffix, so the loaded sentence text differs
                 // from the word text of the same item.
                 return QVariantList{StoreKeys::encipher(F::JuZi, es + " ¿sí?"),
                                     cipher(F::JuYi, zh),
                                     QByteArray("es-" + es.toUtf8()),
                                     QByteArray("zh"),
                                     lesson,
                                     "U",
                                     "B"};
             });
        // Bound only after both files are written and the Fixture connection is released.
        Databases::instance().bind("Word_Data", "Data/w.dat", Databases::Access::ReadOnly);
        Databases::instance().bind("Sentence_Data", "Data/s.dat", Databases::Access::ReadOnly);
    }
    void TearDown() override { Databases::instance().reset(); }

    // Missing text and text that is not cipher text are stored as given.
    static QVariant cipher(F field, const QVariant& text) {
        // The null Chinese text of "dos" and the "garbage" of "tres" are stored as given; both
        // load as empty Chinese text, as the expected columns show.
        if (text.isNull() || text == "garbage") return text;
        return StoreKeys::encipher(field, text.toString());
    }
    using Row = std::function<QVariantList(const QString&, const QVariant&, const QString&)>;
    static void fill(const QString& file, Schema::Kind kind, const QString& insert,
                     const Row& row) {
        // The inner scope ends the database handle and the query before release(), so the
        // connection is no longer in use when it is released.
        Databases::instance().bind("Fixture", file, Databases::Access::Create);
        {
            QSqlDatabase db = Databases::instance().database("Fixture");
            Schema::create(db, kind);
            QSqlQuery q(db);
            q.prepare(insert);
            const auto add = [&](const QString& es, const QVariant& zh, const QString& lesson) {
                for (const QVariant& v : row(es, zh, lesson)) q.addBindValue(v);
                // An ASSERT inside a lambda returns only from the lambda, so a failed insert is
                // reported and the remaining rows are still tried.
                ASSERT_TRUE(q.exec());
            };
            // Three items in lesson L and one in M, so a load of L must leave out "otro".
            add("uno", "一", "L");
            add("dos", QVariant(), "L");
            add("tres", "garbage", "L");
            add("otro", "别的", "M");
        }
        Databases::instance().release("Fixture");
    }

    QStringList column(const QString& field) const {
        QStringList out;
        for (int r = 1; r <= table.recordCount(); ++r) out << table.valueAt(r, field).toString();
        return out;
    }

    TempProgramFolder folder;
    const StoreKeys::FieldKeys keys = StoreKeys::FieldKeys::builtIn();
    WorkingTable table{WordTextLesson::kTable};
};

TEST_F(WordTextLessonTest, WordsAndSentencesLoadDecipheredWithTheirClips) {
    struct Case {
        Content content;
        QStringList spanish;
        QStringList chinese;
    };
    const QList<Case> cases = {
        {Content::Words, {"uno", "dos", "tres"}, {"一", "", ""}},
        {Content::Text, {"uno ¿sí?", "dos ¿sí?", "tres ¿sí?"}, {"一", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WordTextLesson::spanishField(c.content).toStdString());
        // A load in fixed order returns the item count and leaves the table at record 1.
        ASSERT_EQ(WordTextLesson::load(table, c.content, "L", false, keys), 3);
        EXPECT_EQ(table.recNo(), 1);
        EXPECT_EQ(column(WordTextLesson::spanishField(c.content)), c.spanish);
        EXPECT_EQ(column(WordTextLesson::chineseField(c.content)), c.chinese);
        EXPECT_EQ(column("Lesson"), QStringList({"L", "L", "L"}));
        // Record 2 is "dos", so its Spanish clip shows that clips stay with their own row.
        table.moveTo(2);
        EXPECT_EQ(table.blob("Sound_Vq"), QByteArray("es-dos"));
        EXPECT_EQ(table.blob("Sound_Chi"), QByteArray("zh"));
    }
    // Fields of the other content are not in the table.
    EXPECT_FALSE(table.fields().contains("DanCi"));
    EXPECT_TRUE(table.fields().contains("SoundCode"));
    WordTextLesson::load(table, Content::Words, "L", false, keys);
    EXPECT_EQ(column("YinBiao"), QStringList({"[uno]", "[dos]", "[tres]"}));
    EXPECT_EQ(column("CiXing"), QStringList({"m.", "m.", "m."}));
}

TEST_F(WordTextLessonTest, RandomOrderIsAPermutationAndEmptyLessonIsEmpty) {
    QSet<QString> orders;
    // Twelve shuffled loads must each hold the same three words, and more than one of the six
    // possible orders must appear.
    for (int i = 0; i < 12; ++i) {
        WordTextLesson::load(table, Content::Words, "L", true, keys);
        QStringList words = column("DanCi");
        orders.insert(words.join(','));
        words.sort();
        EXPECT_EQ(words, QStringList({"dos", "tres", "uno"}));
    }
    EXPECT_GT(orders.size(), 1);

    // A lesson with no items returns 0 and still leaves the table open and empty.
    EXPECT_EQ(WordTextLesson::load(table, Content::Text, "无此课", false, keys), 0);
    EXPECT_TRUE(table.isOpen());
    EXPECT_EQ(table.recordCount(), 0);
}

}  // namespace
