#pragma once

#include <QLoggingCategory>

// Diagnostics of the triangulation: unresolved crossings, lost break points, regions that could not be filled.
Q_DECLARE_LOGGING_CATEGORY(lcTriangulation)
