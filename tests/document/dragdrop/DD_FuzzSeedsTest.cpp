// The seeds of the payload fuzz target are payload streams written by our own writers. This test writes them again
// and compares them with the committed files; run it with QD_WRITE_FUZZ_SEEDS=1 to rewrite the files after a
// deliberate change of the format.
#include "PayloadSamples.h"
#include "PayloadTestSupport.h"

#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragObjectDataList.h"
#include "document/dragdrop/DD_DragObjectDescriptorList.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DropMode.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <string>
#include <utility>
#include <vector>

using namespace PayloadTest;

namespace {

// Builds each seed from the shared samples and names it after its content and version. The payload
// objects take over what they are given, hence the release calls and plain new.
std::vector<std::pair<std::string, Bytes>> Seeds()
{
    std::vector<std::pair<std::string, Bytes>> seeds;
    const DD_DropMode clipboard = DD_DropMode::GetClipBoardDefault();
    // Version 53 is the last at which a frame is stored without ids; the current version is
    // written next to it, so that seed follows the format when it changes.
    for (int version : {53, DD_DragObject::kCurrentDataVersion}) {
        const DD_DragObject cells(PayloadSamples::MakeLevels().release(),
                                  PayloadSamples::MakeLevelDescriptors().release(), version);
        seeds.emplace_back("cells_v" + std::to_string(version), PayloadSamples::WritePayloadStream(cells, clipboard));
    }
    // A payload of two parallel lists, descriptors and data, where entry 0 is the levels and entry
    // 1 the template file. The true flags make the lists own their entries.
    auto* descriptors = new DD_DragObjectDescriptorList();
    descriptors->AddObjectDescriptor(PayloadSamples::MakeLevelDescriptors().release(), true);
    descriptors->AddObjectDescriptor(new DD_DragTemplateFileDescriptor(), true);
    auto* data = new DD_DragObjectDataList();
    data->AddData(PayloadSamples::MakeLevels().release(), true);
    data->AddData(new DD_DragFile(UT_Id::FromValue(42), UT_String("Walk")), true);
    const DD_DragObject templateContent(data, descriptors, 51);
    seeds.emplace_back("template_v51", PayloadSamples::WritePayloadStream(templateContent, DD_DropMode()));
    // The smallest shape: a single file with its descriptor and no lists, under data version 0.
    const DD_DragObject file(new DD_DragFile(UT_Id::FromValue(43), UT_String("Run")),
                             new DD_DragTemplateFileDescriptor(), 0);
    seeds.emplace_back("file_v0", PayloadSamples::WritePayloadStream(file, DD_DropMode(true, false, false)));
    return seeds;
}

TEST(DD_FuzzSeeds, CommittedSeedsAreWhatOurWritersWrite)
{
    const std::string folder = std::string(QD_TEST_DATA_DIR) + "/../../fuzz/corpus/fuzz_drag_payload/";
    const bool rewrite = qEnvironmentVariableIsSet("QD_WRITE_FUZZ_SEEDS");
    for (const auto& [name, bytes] : Seeds()) {
        QFile file(QString::fromStdString(folder + name));
        const QByteArray expected(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        // Rewriting skips the comparison, so such a run only proves that the files could be
        // opened; a second run without the variable does the check. Opening for writing truncates,
        // so no tail of a longer old seed remains.
        if (rewrite) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
            file.write(expected);
            continue;
        }
        // A file that cannot be opened ends the whole test here, whereas differing content lets
        // the remaining seeds be compared too.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(file.readAll(), expected) << name;
    }
}

} // namespace
