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

bool TForm_PRAKT::ShowTopic(int topicId, int slideId)
{
    Q_UNUSED(slideId);
    return selectNode(topicId);
}

QString TForm_PRAKT::CurrentTopicLink() const
{
    const int id = selectedNodeId();
    return id == 0 ? QString() : QStringLiteral("OR0_PR_%1_%2").arg(id).arg(0);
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
