#pragma once

class DT_Selection;
class DT_VectorToolContext;
class GR_Matrix2x3;
class UT_String;

// Commands on the current selection of a vector drawing, each an undoable edit through the tool manager's undo
// bracket.
//
// Selected layers are never moved as nodes: a new layer of the same type receives copies of the selected parts where
// the layer must go, and the selected parts leave the source, which goes when nothing else was in it. Groups move
// whole. Text layers are copied into new text nodes and their old nodes erased; the text tree is not journaled by
// the bracket, so each of those changes records an undo entry of its own, and the stacking commands gather all of
// them into one step.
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

    // --- Grouping (no redraw; the result tells whether anything changed) ----------------------------------------
    // Puts the selected objects (two at least; text does not count) into a new group just above the topmost of
    // them, in their stacking order, and selects the group.
    static bool Group(DT_VectorToolContext& context, DT_Selection& holder);
    // Dissolves one level of every selected group; its children take its place, in order, and stay selected.
    static bool Ungroup(DT_VectorToolContext& context, DT_Selection& holder);

    // --- Stacking (nothing on a locked or non-vector drawing or an empty selection; one undo step each) ---------
    static void SendToFront(DT_VectorToolContext& context, DT_Selection& holder);
    static void SendToBack(DT_VectorToolContext& context, DT_Selection& holder);
    // Each run of adjacent selected objects changes place with the node just above (below) it.
    static void UpOneLayer(DT_VectorToolContext& context, DT_Selection& holder);
    static void DownOneLayer(DT_VectorToolContext& context, DT_Selection& holder);

    // --- Merging (text layers take no part and end deselected) -------------------------------------------------
    // Everything selected into one new layer just above the topmost selected object, where the strokes cut each
    // other and the fills are resolved together; the layer has the sources' common type, or the general one.
    static void MergeSelectionIntoOneLayer(DT_VectorToolContext& context, DT_Selection& holder);
    // The selected parts merged into as few layers as still look the same, added on top of the drawing.
    static void MergeSelectionIntoNLayer(DT_VectorToolContext& context, DT_Selection& holder);
};
