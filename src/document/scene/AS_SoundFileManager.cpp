#include "document/scene/AS_SoundFileManager.h"

#include "document/scene/CAnimationSetObj.h"

AS_SoundFileManager* AS_SoundFileManager::GetInstance()
{
    return CAnimationSetObj::s_pAS ? CAnimationSetObj::s_pAS->GetSoundFileManager() : nullptr;
}

void AS_SoundFileManager::SaveAllSoundFiles() {}

void AS_SoundFileManager::AfterStoreCompleted() {}
