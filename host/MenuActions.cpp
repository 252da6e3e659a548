/*
 * Command ids live in the action's data; CommandIdOf gives 0 for an action whose data is unset or
 * not a number.
 */
#include "host/MenuActions.h"

#include <QAction>

QAction* MakeCommandAction(QObject* parent, const QString& caption, int commandId, const std::string& name)
{
    auto* action = new QAction(caption, parent);
    SetCommandId(action, commandId);
    action->setObjectName(QString::fromStdString(name));
    return action;
}

int CommandIdOf(const QAction* action)
{
    return action->data().toInt();
}

void SetCommandId(QAction* action, int commandId)
{
    action->setData(commandId);
}
