#pragma once

#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaMatrix.h"

#include <cstdint>
#include <string>

class flaCharacter;

// One appearance of a character on a frame: which character, at which depth, under which matrix and colour
// transform. The character belongs to the movie.
class flaCharacterInfo
{
public:
    flaCharacterInfo() = default;
    flaCharacterInfo(flaCharacter* character, std::int32_t depth) : m_character(character), m_depth(depth) {}
    flaCharacterInfo(flaCharacter* character, std::int32_t depth, flaMatrix const& matrix, std::int32_t spriteFrame)
        : m_character(character), m_matrix(matrix), m_spriteFrame(spriteFrame), m_depth(depth)
    {
    }

    flaCharacter* GetCharacter() const { return m_character; }
    void SetCharacter(flaCharacter* character) { m_character = character; }
    flaMatrix const& GetMatrix() const { return m_matrix; }
    // The placement's own matrix, which the static-character pass rewrites in place.
    flaMatrix& GetMatrix() { return m_matrix; }
    void SetMatrix(flaMatrix const& matrix) { m_matrix = matrix; }
    void ChangePlacementMatrix(flaMatrix const& matrix) { m_matrix = matrix; }
    flaColorXForm const& GetColorTransform() const { return m_colorTransform; }
    void SetColorTransform(flaColorXForm const& transform) { m_colorTransform = transform; }
    std::int32_t GetDepth() const { return m_depth; }
    void SetDepth(std::int32_t depth) { m_depth = depth; }
    // Export: the frame a placed sprite shows; -1 when not given.
    std::int32_t GetSpriteFrame() const { return m_spriteFrame; }
    void SetSpriteFrame(std::int32_t frame) { m_spriteFrame = frame; }
    // Non-zero makes the placement a mask up to that depth.
    std::int32_t GetClipDepth() const { return m_clipDepth; }
    void SetClipDepth(std::int32_t depth) { m_clipDepth = depth; }
    // Import: how many frames the placement has been on stage, which selects a placed sprite's frame.
    std::int32_t GetFramesShown() const { return m_framesShown; }
    void SetFramesShown(std::int32_t count) { m_framesShown = count; }
    void IncrementFramesShown() { ++m_framesShown; }
    std::string const& GetName() const { return m_name; }
    void SetName(std::string const& name) { m_name = name; }

    bool CharacterInfoContainsColorXForm() const { return m_colorTransform.HasMultiply() || m_colorTransform.HasAdd(); }

private:
    flaCharacter* m_character = nullptr;
    flaMatrix m_matrix;
    flaColorXForm m_colorTransform;
    std::int32_t m_spriteFrame = -1;
    std::int32_t m_depth = 0;
    std::int32_t m_clipDepth = 0;
    std::int32_t m_framesShown = 0;
    std::string m_name;
};
