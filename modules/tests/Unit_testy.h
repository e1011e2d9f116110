/*
 * Declares the module form whose query feeds both tree and grid; gridKind() must give the same
 * kinds as the tree built in startModule().
 */
#pragma once

#include "moduleform.h"

namespace kolva {

class FbQuery;

class TForm_TESTY : public ModuleForm
{
    Q_OBJECT
public:
    TForm_TESTY(AppContext &context, Shell *shell, QWidget *parent = nullptr);

    FbQuery *sqlTematy = nullptr;

protected:
    void startModule() override;
    void stopModule() override;
    void displayNode(QTreeWidgetItem *node) override;
    int gridKind(const QString &type) const override { return type == QLatin1String("G") ? 0 : 3; }
};

} // namespace kolva
