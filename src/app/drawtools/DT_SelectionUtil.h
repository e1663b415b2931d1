#pragma once

class DT_Selection;
class DT_VectorToolContext;
class GR_Matrix2x3;
class UT_String;

// Commands on the current selection of a vector drawing, each an undoable edit through the tool manager's undo
// bracket.
class DT_SelectionUtil
{
public:
    DT_SelectionUtil() = delete;

    // Applies the matrix to everything selected. With deleteSource the selected contours and lines are replaced by
    // transformed copies in new layers just above their sources, and the selected text layers are transformed in
    // place; without it the copies and transformed copies of the text layers are added and what was selected stays.
    // The result becomes the selection. Opens no undo mark: a caller that wants one step opens one around the call.
    static void TransformSelection(DT_VectorToolContext& context, DT_Selection& holder, const GR_Matrix2x3& matrix,
                                   bool deleteSource, const UT_String& label);
    // The matrix made to act about the centre of the selection's box.
    static GR_Matrix2x3 BuildSelectionTransformationMatrix(const DT_Selection& holder, const GR_Matrix2x3& matrix);
};
