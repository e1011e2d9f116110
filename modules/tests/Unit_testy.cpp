#include "Unit_testy.h"

#include "contentqueries.h"
#include "shell.h"

namespace kolva {

TForm_TESTY::TForm_TESTY(AppContext &context, Shell *shell, QWidget *parent)
    : ModuleForm(context, shell, QStringLiteral("TESTY"), parent)
{
    setObjectName(QStringLiteral("TForm_TESTY"));
    sqlTematy = queries::sqlTematy(shell->database(), QStringLiteral("TEST1"), this);
}

void TForm_TESTY::startModule()
{
    buildTree(sqlTematy);
}

void TForm_TESTY::stopModule()
{
    sqlTematy->close();
}

} // namespace kolva
