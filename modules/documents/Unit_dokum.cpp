#include "Unit_dokum.h"

#include "contentqueries.h"
#include "shell.h"

namespace kolva {

TForm_DOKUM::TForm_DOKUM(AppContext &context, Shell *shell, QWidget *parent)
    : ModuleForm(context, shell, QStringLiteral("DOKUM"), parent)
{
    setObjectName(QStringLiteral("TForm_DOKUM"));
    sqlGrupy = queries::sqlGrupy(shell->database(), this);
}

void TForm_DOKUM::startModule()
{
    buildTree(sqlGrupy);
}

void TForm_DOKUM::stopModule()
{
    sqlGrupy->close();
}

} // namespace kolva
