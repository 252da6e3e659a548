#pragma once
// The host's menu and toolbar actions: each carries its command id as data (0: the frame leaves it alone)
// and the entry's name as its object name.
#include <QString>

#include <string>

class QAction;
class QObject;

QAction* MakeCommandAction(QObject* parent, const QString& caption, int commandId, const std::string& name);
// The command id an action carries.
int CommandIdOf(const QAction* action);
void SetCommandId(QAction* action, int commandId);
