#pragma once

#include "moduleform.h"

namespace kolva {

class FbQuery;

class TForm_PRAKT : public ModuleForm
{
    Q_OBJECT
public:
    TForm_PRAKT(AppContext &context, Shell *shell, QWidget *parent = nullptr);

    FbQuery *sqlTematy = nullptr;

protected:
    void startModule() override;
    void stopModule() override;
};

} // namespace kolva
