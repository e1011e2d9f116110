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

protected:
    void startModule() override;
    void stopModule() override;
};

} // namespace kolva
