/*
 * Word import dialog that puts every imported row into one group. It passes intoGroup true, and
 * its caption and object name differ from TWordImportForm1, whose other nine word texts it shares.
 */
#pragma once

#include "frames/library/LibraryImportDialog.h"

// "单词批量导入(组)": words into one group.
class TWordImportForm2 : public LibraryImportDialog {
    Q_OBJECT
  public:
    TWordImportForm2(FrameContext& context, QWidget* parent)
        : LibraryImportDialog(
              context, LibraryKind::words(), true,
              {QStringLiteral("单词批量导入(组)"), QStringLiteral("词库文件:"),
               QStringLiteral("每组词数:"), QStringLiteral("单词:"),
               QStringLiteral("单词数据导入中..."), QStringLiteral("请选择Execl词库文件!"),
               QStringLiteral("没有可用的单词进行导入！"),
               QStringLiteral("请选择要导入单词的字段!"), QStringLiteral("请选择要导入词意的字段!"),
               QStringLiteral("单词批量已导入完成!")},
              parent) {
        setObjectName(QStringLiteral("TWordImportForm2"));
    }
};
