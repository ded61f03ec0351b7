/*
 * Sentence import dialog that puts every imported row into one group. It passes the sentence
 * library kind, true for intoGroup, and the sentence captions and messages for the ten ImportTexts
 * fields in their declared order.
 */
#pragma once

#include "frames/library/LibraryImportDialog.h"

// "句子批量导入(组)": sentences into one group.
class TSentenceImportForm2 : public LibraryImportDialog {
    Q_OBJECT
  public:
    TSentenceImportForm2(FrameContext& context, QWidget* parent)
        : LibraryImportDialog(
              context, LibraryKind::sentences(), true,
              {QStringLiteral("句子批量导入(组)"), QStringLiteral("句库文件:"),
               QStringLiteral("每组数量:"), QStringLiteral("句子:"),
               QStringLiteral("句子数据导入中..."), QStringLiteral("请选择Execl句子文件!"),
               QStringLiteral("没有可用的句子进行导入！"),
               QStringLiteral("请选择要导入句子的字段!"), QStringLiteral("请选择要导入句意的字段!"),
               QStringLiteral("句子批量已导入完成!")},
              parent) {
        setObjectName(QStringLiteral("TSentenceImportForm2"));
    }
};
