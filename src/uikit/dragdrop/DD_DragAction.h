#pragma once

#include <QtCore/qnamespace.h>

// The action a drop between windows takes, numbered as the drop modes are negotiated: copy, link, move.
enum class DD_DragAction
{
    kCopy = 0,
    kLink = 1,
    kMove = 2,
};

inline Qt::DropAction DD_ToQtAction(DD_DragAction action)
{
    switch (action) {
    case DD_DragAction::kCopy:
        return Qt::CopyAction;
    case DD_DragAction::kLink:
        return Qt::LinkAction;
    case DD_DragAction::kMove:
        break;
    }
    return Qt::MoveAction;
}
