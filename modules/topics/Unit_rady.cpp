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

bool TForm_RADY::ShowTopic(int topicId, int slideId)
{
    Q_UNUSED(slideId);
    return selectNode(topicId);
}

QString TForm_RADY::CurrentTopicLink() const
{
    const int id = selectedNodeId();
    return id == 0 ? QString() : QStringLiteral("OR0_WR_%1_%2").arg(id).arg(0);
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
