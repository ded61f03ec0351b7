#include "frames/words/WordProgress.h"

#include "core/AtomicFile.h"
#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "store/WorkingTable.h"

#include <QFile>

namespace {

const QString kDatabase = QStringLiteral("UnFinishedDB");

QString queuePath() {
    return ProgramFolder::path(QStringLiteral("data\\WZStrList.dat"));
}

}  // namespace

WordProgress::WordProgress(Frame frame, Settings& settings, Dialogs& dialogs)
    : frame_(frame),
      settings_(settings),
      dialogs_(dialogs),
      section_(frame == Frame::Learning ? QStringLiteral("WordSteno")
                                        : QStringLiteral("WordReview")),
      savedTable_(frame == Frame::Learning ? QStringLiteral("UnFinishedWord1")
                                           : QStringLiteral("UnFinishedWord2")) {}

void WordProgress::reset(bool recordToo) {
    QList<std::pair<QString, int>> keys = {
        {"UnfinishedWZ", 1}, {"FinishProgress", 0}, {"ResidualRecordCount", 0}};
    if (recordToo) keys.append({"RecordWZ", 0});
    settings_.writeIntegers(section_, keys);
}

WordProgress::Resume WordProgress::check(int mode, WorkingTable& table) {
    const bool learning = frame_ == Frame::Learning;
    if (settings_.readInteger(section_, "FinishProgress", 0) != 1) return {};
    if (learning && mode == 1) return {};
    const int left = settings_.readInteger(section_, "ResidualRecordCount", 0);
    // Follow-read asks without a count; word-by-word and listen-choose only for more than 4.
    const bool followRead = learning && mode == 2;
    const bool needsMany = (learning && mode == 3) || (!learning && mode == 2);
    const bool ask = needsMany ? left > 4 : true;
    bool yes = false;
    if (ask) {
        const QString text =
            followRead ? QStringLiteral("上次未学完，是否要接着继续学完吗？")
                       : QStringLiteral("上次有 %1 个单词未学完，是否要继续学完吗？").arg(left);
        yes = dialogs_.message({QStringLiteral("提示"), text, Dialogs::Icon::Question,
                                Dialogs::Yes | Dialogs::No, false}) == Dialogs::Yes;
    }
    const int recordWZ = settings_.readInteger(section_, "RecordWZ", 0);
    reset(learning && !(yes && followRead));
    if (!yes) return {};
    if (!table.restoreFrom(kDatabase, savedTable_)) {
        // The keys promised a saved drill that is not there: start afresh.
        if (learning) settings_.writeInteger(section_, "RecordWZ", 0);
        return {};
    }
    return {true, recordWZ, table.recordCount()};
}

void WordProgress::save(int mode, const WorkingTable& table, const QList<int>* queue) {
    const bool learning = frame_ == Frame::Learning;
    if (learning && mode == 1) return;
    // The mode saved, and the one to open next when nothing was left.
    static constexpr int kNextLearning[] = {0, 0, 3, 4, 1};
    static constexpr int kNextReview[] = {0, 2, 3, 1};
    if (mode < 1 || mode > (learning ? 4 : 3)) return;
    const int count = table.recordCount();
    if (count <= 0) {
        settings_.writeIntegers(
            section_, {{"UnfinishedWZ", learning ? kNextLearning[mode] : kNextReview[mode]},
                       {"FinishProgress", 0},
                       {"ResidualRecordCount", 0}});
        return;
    }
    // The keys promise the saved table: the promise of an earlier drill is withdrawn before its
    // table is overwritten and the new one is made only once the table (and queue) are
    // written, so a crash in between never pairs keys of one drill with the table of another.
    if (settings_.readInteger(section_, "FinishProgress", 0) != 0)
        settings_.writeInteger(section_, "FinishProgress", 0);
    if (!table.isOpen() || !table.saveTo(kDatabase, savedTable_)) return;
    if (!learning && mode == 2 && queue && !writeQueue(*queue)) return;
    QList<std::pair<QString, int>> keys = {{"UnfinishedWZ", mode}};
    if (learning && mode == 2)
        keys.append({"RecordWZ", table.recNo()});
    else if (!learning && mode == 2)
        keys.append({"ResidualRecordCount", queue ? int(queue->size()) : 0});
    else
        keys.append({"ResidualRecordCount", count});
    keys.append({"FinishProgress", 1});
    settings_.writeIntegers(section_, keys);
}

bool WordProgress::writeQueue(const QList<int>& queue) {
    QByteArray text;
    for (int recNo : queue) text += QByteArray::number(recNo) + "\r\n";
    return writeFileAtomically(queuePath(), text);
}

std::optional<QList<int>> WordProgress::readQueue() {
    QFile file(queuePath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QList<int> queue;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray number = line.trimmed();
        if (number.isEmpty()) continue;
        bool ok = false;
        const int recNo = number.toInt(&ok);
        if (!ok || recNo < 1) return std::nullopt;
        queue << recNo;
    }
    return queue;
}
