#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class AS_DopeSheetDrawingObj;
class AS_DrawingKey;
class DS_StaticLightTableElement;
class UT_String;
class CCanvas;
class CGraphicOps;
class CM_PaletteList;

// The static light table of the drawing view: drawings the user pins, from any scene and level, drawn under or over
// the edited drawing, washed out unless the preference says otherwise. The drawing view owns one, hands it its
// canvas when it is first shown and takes the canvas back when it disconnects, and draws both halves through
// canvas objects of its list. Pinned drawings are drawn in key order (scene, level, drawing), whatever order the
// user keeps them in elsewhere; each is found by its key in the current project at every use.
class DS_StaticLightTableControl
{
public:
    static constexpr float kWashAmount = 0.7f;

    DS_StaticLightTableControl();
    DS_StaticLightTableControl(const DS_StaticLightTableControl&) = delete;
    DS_StaticLightTableControl& operator=(const DS_StaticLightTableControl&) = delete;
    virtual ~DS_StaticLightTableControl();

    void SetCanvas(CCanvas* canvas) { m_canvas = canvas; }
    CCanvas* GetCanvas() const { return m_canvas; }

    // The pinned drawings under the current drawing, and those over it.
    void DrawUnderlay(CGraphicOps& ops);
    void DrawOverlay(CGraphicOps& ops);

    // The drawing a key names in the current project: a live scene, a live level of it, a drawing of that level.
    static AS_DopeSheetDrawingObj* FindDrawing(const AS_DrawingKey& key);

    // Pins the drawing under the key, visible and under the edited drawing; none when the key names no drawing or
    // is pinned already.
    DS_StaticLightTableElement* Add_Element(const AS_DrawingKey& key, const UT_String& name,
                                            const CM_PaletteList* palettes, bool visible);
    // The same, named after the drawing and with its scene's palettes.
    DS_StaticLightTableElement* Add_Element(const AS_DrawingKey& key);
    // False when the key is not pinned.
    bool Remove_Element(const AS_DrawingKey& key);
    void RemoveAll();
    // Unpins every key that no longer names a drawing (its scene, level or drawing went); returns those keys.
    std::vector<AS_DrawingKey> RemoveMissing();
    // True: every element over the edited drawing; false: under it.
    void OverUnderLayAll(bool over);
    void ShowHideAll(bool show);
    void ShowHideCurrent(const AS_DrawingKey& key);
    void HideAllOthers(const AS_DrawingKey& key);
    DS_StaticLightTableElement* Find(const AS_DrawingKey& key) const;

    std::size_t GetCount() const;
    // The pinned keys in key order.
    std::vector<AS_DrawingKey> GetKeys() const;
    // The strip's item of the last context menu; -1 over empty space.
    int GetContextIndex() const { return m_contextIndex; }
    void SetContextIndex(int index) { m_contextIndex = index; }

private:
    void InternalDraw(CGraphicOps& ops, unsigned layer);
    void Refresh_Canvas();

    // The elements by key, in key order (the window-system headers that include this one stay free of the key).
    struct Elements;
    CCanvas* m_canvas = nullptr;
    std::unique_ptr<Elements> m_elements;
    int m_contextIndex = -1;
};
