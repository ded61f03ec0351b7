/*
 * Word import dialog that fills a unit, splitting the rows into numbered groups. It passes the
 * word library kind with intoGroup false and the ten word captions and messages in ImportTexts
 * order; its object name is its class name.
 */
#pragma once

#include "frames/library/LibraryImportDialog.h"

// "单词批量导入(单元)": words into a unit, split into numbered groups.
class TWordImportForm1 : public LibraryImportDialog {
    Q_OBJECT
  public:
    TWordImportForm1(FrameContext& context, QWidget* parent)
        : LibraryImportDialog(
              context, LibraryKind::words(), false,
              {QStringLiteral("单词批量导入(单元)"), QStringLiteral("词库文件:"),
               QStringLiteral("每组词数:"), QStringLiteral("单词:"),
               QStringLiteral("单词数据导入中..."), QStringLiteral("请选择Execl词库文件!"),
               QStringLiteral("没有可用的单词进行导入！"),
               QStringLiteral("请选择要导入单词的字段!"), QStringLiteral("请选择要导入词意的字段!"),
               QStringLiteral("单词批量已导入完成!")},
              parent) {
        setObjectName(QStringLiteral("TWordImportForm1"));
    }
};
