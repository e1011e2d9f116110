#pragma once

#include "moduleform.h"

namespace kolva {

class FbQuery;

class TForm_DOKUM : public ModuleForm
{
    Q_OBJECT
public:
    TForm_DOKUM(AppContext &context, Shell *shell, QWidget *parent = nullptr);

    FbQuery *sqlGrupy = nullptr;
    QString returnLink;
    // The folder "Zapisz jako" offers; kept in the settings file.
    QString saveFolder;

    // Shows a document of a group and keeps the link back; false when either is missing.
    bool ShowDocument(int groupId, int documentId, const QString &returnLink);
    void FocusFirstList();

protected:
    void startModule() override;
    void stopModule() override;
    void displayNode(QTreeWidgetItem *node) override;
};

} // namespace kolva
