#pragma once

#include "document/scene/AS_ClonableLevel.h"

#include <cstdint>

class AS_CompositionOrder;
class VS_Matrix;

// A peg that moves the levels ranked under it. So far a clonable level with a duration and the composition order it
// ranks in; the motion functions come with the peg level proper, which replaces this class and its stored form.
//
// Stored as a clonable level, then the duration (i32).
class AS_PegLevelObj : public AS_ClonableLevel
{
public:
    // For the type registry; Load fills it.
    AS_PegLevelObj();
    AS_PegLevelObj(DopeSheetLevelId id, AS_CommonLevel* common, std::int32_t duration);
    ~AS_PegLevelObj() override;

    // A new peg with shared data of its own, numbered by its id; owned by the caller.
    static AS_PegLevelObj* BuildPeg(const UT_String& name, DopeSheetLevelId id, std::int32_t duration);

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    // The scene's composition order; not owned.
    void SetCompositionOrder(AS_CompositionOrder* order) { m_compositionOrder = order; }
    AS_CompositionOrder* GetCompositionOrder() const { return m_compositionOrder; }

    void ClearModifiedFlag(bool flag) override;
    int Range() const override;
    int FirstFrame() const override;
    int LastFrame() const override;
    void Draw(CGraphicOps& ops, int frame) override;

    // The parts of the peg's placement that parent chains ask for: translation, pivot and rotation; translation
    // alone; and the inverse of the first. A peg without motion functions stays where it is: all are the identity.
    virtual void GetTranslationRotationMatrix(VS_Matrix& matrix, double frame);
    virtual void GetTranslationMatrix(VS_Matrix& matrix, double frame);
    virtual void GetInvTranslationRotationMatrix(VS_Matrix& matrix, double frame);

private:
    std::int32_t m_duration = 0;
    AS_CompositionOrder* m_compositionOrder = nullptr;
};
