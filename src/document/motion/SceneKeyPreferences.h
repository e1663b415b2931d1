#pragma once

// The user's choices for new keys of motion functions, from the preferences section "Scene".
namespace SceneKeyPreferences {

// "useLinearSpline": new Bezier keys get their handles on the key; true when the user stored nothing.
bool UseLinearSpline();
// "CreateConstantKeyFrame": new keys hold their value up to the next key; false when the user stored nothing.
bool CreateConstantKeyFrame();
// "ShouldSnapLastFrame": a peg's last key follows the key before it when the two are equal; false when the user
// stored nothing.
bool ShouldSnapLastFrame();
// "Tension", "Continuity", "Bias": the shape of new motion-path keys, stored as integers; 0 when the user stored
// nothing.
float Tension();
float Continuity();
float Bias();

} // namespace SceneKeyPreferences
