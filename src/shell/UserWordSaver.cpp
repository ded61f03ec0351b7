/*
 * Adds the current word of a working table to one group of the user word library, asking first
 * when that group already holds it. DanCi is enciphered before both the lookup and the insert, so
 * the match is made on the stored form. CiYi is enciphered as well, while YinBiao and CiXing are
 * stored as they are.
 */
#include "shell/UserWordSaver.h"

#include "core/Dialogs.h"
#include "store/Query.h"
#include "store/StoreKeys.h"
#include "store/WorkingTable.h"

bool saveWordToUserLibrary(const WorkingTable& table, const QString& unit, const QString& group,
                           const StoreKeys::FieldKeys& keys) {
    // An empty table, a failed lookup and a refused duplicate all return false with nothing
    // written.
    if (table.isEmpty()) return false;
    const QString word = table.text("DanCi");
    const QString danCi = StoreKeys::encipher(StoreKeys::Field::DanCi, word, keys);
    // dept2 carries the group into Lesson and Param1 the unit into Unit, the same pairing the
    // insert uses.
    Query existing("User_Data", {"select *", "From TB_Word", "Where DanCi=:dept1",
                                 "and Lesson=:dept2", "and Unit=:Param1"});
    existing.setParam("dept1", danCi);
    existing.setParam("dept2", group);
    existing.setParam("Param1", unit);
    if (!existing.open()) return false;
    if (!existing.isEmpty()) {
        const int answer = Dialogs::instance().message(
            {QStringLiteral("提示"),
             QStringLiteral("单词『") + word +
                 QStringLiteral("』已经存在，是否还要增加到单词库中？"),
             Dialogs::Icon::Warning, Dialogs::Yes | Dialogs::No, false});
        if (answer != Dialogs::Yes) return false;
    }
    Query insert("User_Data",
                 {"insert into TB_Word (DanCi, YinBiao, CiXing, CiYi, Lesson, Unit, Book)",
                  "values (:dept1, :dept2, :Param1, :Parameter, :Lesson, :Unit, :Book)"});
    insert.setParam("dept1", danCi);
    insert.setParam("dept2", table.text("YinBiao"));
    insert.setParam("Param1", table.text("CiXing"));
    insert.setParam("Parameter",
                    StoreKeys::encipher(StoreKeys::Field::CiYi, table.text("CiYi"), keys));
    insert.setParam("Lesson", group);
    insert.setParam("Unit", unit);
    insert.setParam("Book", QStringLiteral("用户词库"));
    return insert.exec();
}
