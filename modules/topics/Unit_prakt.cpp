#include "Unit_prakt.h"

#include "contentqueries.h"
#include "shell.h"

namespace kolva {

TForm_PRAKT::TForm_PRAKT(AppContext &context, Shell *shell, QWidget *parent)
    : ModuleForm(context, shell, QStringLiteral("PRAKTYK"), parent)
{
    setObjectName(QStringLiteral("TForm_PRAKT"));
    sqlTematy = queries::sqlTematy(shell->database(), QStringLiteral("PRAKTYK1"), this);
}

void TForm_PRAKT::startModule()
{
    buildTree(sqlTematy);
}

void TForm_PRAKT::stopModule()
{
    sqlTematy->close();
}

} // namespace kolva
