#pragma once

// Loads Qt's own Chinese texts (file dialogs, "确定"/"取消" of its button boxes, the save
// dialog's overwrite question) from the toolkit's translations folder. False when the
// translation is not installed; the dialogs then stay in English.
bool installQtTranslations();
