#include "Unit_rady.h"

#include "contentqueries.h"
#include "shell.h"

namespace kolva {

TForm_RADY::TForm_RADY(AppContext &context, Shell *shell, QWidget *parent)
    : ModuleForm(context, shell, QStringLiteral("RADY"), parent)
{
    setObjectName(QStringLiteral("TForm_RADY"));
    sqlTematy = queries::sqlTematy(shell->database(), QStringLiteral("RADY1"), this);
}

void TForm_RADY::startModule()
{
    buildTree(sqlTematy);
}

void TForm_RADY::stopModule()
{
    sqlTematy->close();
}

} // namespace kolva
