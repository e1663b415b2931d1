/*
 * Writes a model set out as text definitions plus one macro file, sorts and measures mixtures, and
 * releases models by use count. SaveHMMDefs drives the saving: HSave copies a model's options into
 * the shared CurrentOptions, then the Put functions walk down from model to state, stream and
 * density. A part that has a macro is written as a reference, unless the macro file itself is
 * being written. PutStateInfo takes the stream count and duration kind from the shared options,
 * not from a model, so StoreOptions or a load must come first. The Free functions walk the same
 * tree and drop a part's macro before its last use goes.
 */
#include "document/lipsync/LS_ModelWriter.h"

#include "document/lipsync/LS_CLocaleScope.h"
#include "document/lipsync/LS_FilePtr.h"
#include "document/lipsync/LS_Math.h"
#include "document/lipsync/LS_Model.h"
#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/LipSyncConfigAdaptor.h"
#include "document/lipsync/LipsyncMemoryManager.h"
#include "document/lipsync/NameCell.h"
#include "document/lipsync/SMatrix.h"
#include "document/lipsync/SVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace LS {

namespace {

// Tied weights closer than this are one run.
constexpr float kSameWeight = 5.0E-5f;
// Counts runs, not mixtures: a run of equal weights takes one place however long it is.
constexpr int kTiedPerLine = 9;

// Finds the macro by the address of the part alone, whatever its type, with a linear walk of the
// list. Callers that care about the type compare it afterwards, as WriteMacro and GenericMixName
// do.
MacroDef* MacroOf(void const* structure)
{
    for (MacroDef* m = MacroDefList(); m; m = m->next) {
        if (m->structure == structure)
            return m;
    }
    return nullptr;
}

// Writes the macro reference of a shared part outside the macro file; false when the part is written in full.
bool PutReference(std::FILE* f, char type, void* structure, bool inMacro)
{
    // With inMacro set the part is the body of its own macro, so a reference here would make the
    // definition name itself. The nested writers pass false, so parts inside a macro body still
    // become references.
    if (inMacro || !MacroOf(structure))
        return false;
    WriteMacro(f, type, structure);
    return true;
}

void PutValues(std::FILE* f, Vector const& v)
{
    for (int i = 1; i <= v.Size(); ++i)
        std::fprintf(f, "%e ", static_cast<double>(v[i]));
    std::fprintf(f, "\n");
}

void PutVector(std::FILE* f, SVector* v, bool inMacro, char type, char const* keyword, bool newline)
{
    // The reference replaces keyword, size and values together, so nothing more may be written
    // once PutReference returns true.
    if (PutReference(f, type, v, inMacro))
        return;
    std::fprintf(f, newline ? "<%s> %d\n" : "<%s> %d ", keyword, v->Size());
    PutValues(f, *v);
}

// Expects StoreOptions to have run for the same model: the header comes from the shared options,
// while the states and transitions come from hmm.
void PutHMMDef(std::FILE* f, HMMDef* hmm)
{
    HMMOptions const& o = CurrentOptions();
    std::fprintf(f, "<BeginHMM>\n");
    if (HasMacros(nullptr)) {
        char name[256];
        std::fprintf(f, "<Use> \"%s\"\n", NameOf(MacroFileName(), name));
    }
    std::fprintf(f, "<NumStates> %d <StreamInfo> %d ", o.numStates, o.swidth[0]);
    for (int s = 1; s <= o.swidth[0]; ++s)
        std::fprintf(f, "%d ", o.swidth[s]);
    char cov[16];
    char dur[16];
    char kind[kMaxKindName];
    std::fprintf(f, "<VecSize> %d\n<%s> <%s> <%s>\n", o.vecSize, CovKind2Str(o.covKind, cov),
                 DurKind2Str(o.durKind, dur), SampKind2Str(o.sampKind, kind));
    // The first and last states have no density to write, so a model of 5 states writes states 2,
    // 3 and 4. Their transitions still appear in the full matrix below.
    for (int state = 2; state < hmm->numStates; ++state) {
        std::fprintf(f, "<State> %d\n", state);
        PutStateInfo(f, hmm->svec[state].info, false);
        if (hmm->svec[state].label)
            std::fprintf(f, "<Label> \"%s\"\n", hmm->svec[state].label->name);
    }
    PutTransMat(f, hmm->transP, false);
    std::fprintf(f, "<EndHMM>\n");
}

void PutMacroBody(std::FILE* f, MacroDef const* m)
{
    switch (m->type) {
    case 'u':
        PutMean(f, static_cast<SVector*>(m->structure), true);
        break;
    case 'v':
        PutVariance(f, static_cast<SVector*>(m->structure), true);
        break;
    case 'd':
        PutDuration(f, static_cast<SVector*>(m->structure), true);
        break;
    case 'w':
        PutSWeights(f, static_cast<SVector*>(m->structure), true);
        break;
    case 'i':
        PutInvCovar(f, static_cast<SMatrix*>(m->structure), true);
        break;
    case 'x':
        PutTransform(f, static_cast<SMatrix*>(m->structure), true);
        break;
    case 't':
        PutTransMat(f, static_cast<SMatrix*>(m->structure), true);
        break;
    case 'm':
        PutMixPDF(f, static_cast<MixPDF*>(m->structure), true);
        break;
    case 's':
        PutStateInfo(f, static_cast<StateInfo*>(m->structure), true);
        break;
    default:
        break;
    }
}

} // namespace

// Copies the whole width array, whose element 0 is the stream count and whose elements from 1 are
// the stream widths. The mixture counts in the options are left as they were, since the writers
// take those from the streams.
void StoreOptions(HMMDef* hmm)
{
    HMMOptions& o = CurrentOptions();
    o.numStates = hmm->numStates;
    o.vecSize = hmm->vecSize;
    std::memcpy(o.swidth, hmm->swidth, sizeof o.swidth);
    o.sampKind = hmm->sampKind;
    o.covKind = hmm->covKind;
    o.durKind = hmm->durKind;
}

void HSave(char const* path, HMMDef* hmm)
{
    FilePtr file(std::fopen(path, "w"));
    if (!file)
        Error(3, "HSave: Cannot open hmm save file %s", path);
    // The decimal separator printed by fprintf follows the locale, and a comma would change the
    // number format of the file. The scope therefore covers all the writing.
    LS_CLocaleScope const cLocale;
    StoreOptions(hmm);
    PutHMMDef(file.get(), hmm);
    // Buffered output may fail only when it is flushed, so the result of fclose is checked.
    // Releasing the pointer first keeps FilePtr from closing the file a second time.
    if (std::fclose(file.release()) != 0)
        Error(3, "HSave: Cannot open hmm save file %s", path);
}

void PutMean(std::FILE* f, SVector* v, bool inMacro)
{
    PutVector(f, v, inMacro, 'u', "Mean", true);
}

void PutVariance(std::FILE* f, SVector* v, bool inMacro)
{
    PutVector(f, v, inMacro, 'v', "Variance", true);
}

void PutDuration(std::FILE* f, SVector* v, bool inMacro)
{
    PutVector(f, v, inMacro, 'd', "Duration", true);
}

void PutSWeights(std::FILE* f, SVector* v, bool inMacro)
{
    PutVector(f, v, inMacro, 'w', "SWeights", false);
}

void PutInvCovar(std::FILE* f, SMatrix* m, bool inMacro)
{
    if (PutReference(f, 'i', m, inMacro))
        return;
    std::fprintf(f, "<InvCovar> %d\n", m->NumRows());
    m->WriteSymMatrix(f);
}

void PutTransform(std::FILE* f, SMatrix* m, bool inMacro)
{
    if (PutReference(f, 'x', m, inMacro))
        return;
    std::fprintf(f, "<XFORMQDT> %d %d\n", m->NumRows(), m->NumCols());
    for (int i = 1; i <= m->NumRows(); ++i)
        PutValues(f, (*m)[i]);
}

// Writes linear probabilities, converting each stored element with L2F and scaling rows 1 to n-1
// to sum to 1. The last row, of the exit state, has no transitions and is written as zeros without
// being checked.
void PutTransMat(std::FILE* f, SMatrix* m, bool inMacro)
{
    if (PutReference(f, 't', m, inMacro))
        return;
    int const n = m->NumRows();
    std::fprintf(f, "<TransP> %d\n", n);
    for (int i = 1; i < n; ++i) {
        double sum = 0;
        for (int j = 1; j <= n; ++j)
            sum += L2F((*m)[i][j]);
        if (sum == 0)
            Error(11, "PutTransMat: Row %d of transition matrix is all zero", i);
        // Small rounding drift is accepted and divided out; a larger error stops the save. A row
        // of 0.6 and 0.405 sums to 1.005 and is written as about 0.597 and 0.403.
        if (sum < 0.99 || sum > 1.01)
            Error(11, "PutTransMat: Row %d of transition matrix sum = %f\n", i, sum);
        for (int j = 1; j <= n; ++j)
            std::fprintf(f, "%e ", L2F((*m)[i][j]) / sum);
        std::fprintf(f, "\n");
    }
    for (int j = 1; j <= n; ++j)
        std::fprintf(f, "%e ", 0.0);
    std::fprintf(f, "\n");
}

void PutMixPDF(std::FILE* f, MixPDF* mp, bool inMacro)
{
    if (PutReference(f, 'm', mp, inMacro))
        return;
    PutMean(f, mp->mean, false);
    // At most one covariance form is written, the first present in this order. If a density has
    // none of them, only its mean and constant appear.
    if (mp->var)
        PutVariance(f, mp->var, false);
    else if (mp->inv)
        PutInvCovar(f, mp->inv, false);
    else if (mp->xform)
        PutTransform(f, mp->xform, false);
    // LOG_ZERO marks a constant that has not been set, and the item is then left out. The cast to
    // float gives the marker the same rounding as a stored float, so the equality can hold.
    if (mp->gConst != static_cast<float>(LOG_ZERO))
        std::fprintf(f, "<GConst> %e\n", static_cast<double>(mp->gConst));
}

void PutStateInfo(std::FILE* f, StateInfo* si, bool inMacro)
{
    if (PutReference(f, 's', si, inMacro))
        return;
    HMMOptions const& o = CurrentOptions();
    int const streams = o.swidth[0];
    // The counts are written for all streams as soon as one has more than one mixture. With one
    // mixture everywhere, both this line and the mixture headers are omitted.
    bool several = false;
    for (int s = 1; s <= streams; ++s)
        several = several || si->pdf[s].nMix > 1;
    if (several) {
        std::fprintf(f, "<NumMixes>");
        for (int s = 1; s <= streams; ++s)
            std::fprintf(f, " %d", si->pdf[s].nMix);
        std::fprintf(f, "\n");
    }
    if (si->weights)
        PutSWeights(f, si->weights, false);
    for (int s = 1; s <= streams; ++s) {
        StreamElem* const se = &si->pdf[s];
        if (streams > 1)
            std::fprintf(f, "<Stream> %d\n", s);
        if (CompactTMOutput()) {
            PutTiedMixtures(f, se);
            continue;
        }
        for (int m = 1; m <= se->nMix; ++m) {
            MixtureElem const& me = se->spdf[m];
            // Negligible mixtures are skipped but still counted, and the numbering is kept. With
            // three mixtures of weights 0.7, 0 and 0.3, the file says 3 and then defines mixtures
            // 1 and 3.
            if (me.weight <= kMinMixWeight)
                continue;
            if (se->nMix > 1)
                std::fprintf(f, "<Mixture> %d %e\n", m, static_cast<double>(me.weight));
            PutMixPDF(f, me.mpdf, false);
        }
    }
    if (o.durKind != NULLDUR && si->dur)
        PutDuration(f, si->dur, false);
}

// Writes the common name of the tied densities, then the weights times ten, with equal neighbours
// folded into one item. Weights 0.25, 0.25 and 0.5 give "2.5000*2 5.0000". The densities
// themselves are not written here, so their macros must carry them.
void PutTiedMixtures(std::FILE* f, StreamElem* se)
{
    char name[256];
    std::fprintf(f, "<Tmix> \"%s\"\n", GenericMixName(se->spdf[1].mpdf, name));
    int onLine = 0;
    for (int m = 1; m <= se->nMix;) {
        float const weight = se->spdf[m].weight;
        int run = 1;
        // Each weight is compared with the first of the run, not with its neighbour, so a slow
        // drift cannot stretch a run. Of 0.10000, 0.10004 and 0.10008, the third starts a new run.
        while (m + run <= se->nMix && std::fabs(se->spdf[m + run].weight - weight) <= kSameWeight)
            ++run;
        std::fprintf(f, " %.4f", static_cast<double>(weight * 10));
        if (run > 1)
            std::fprintf(f, "*%d", run);
        m += run;
        // The line breaks only if weights remain, because the final newline below ends the last
        // line; exactly nine runs leave no blank line.
        if (++onLine == kTiedPerLine && m <= se->nMix) {
            std::fprintf(f, "\n");
            onLine = 0;
        }
    }
    std::fprintf(f, "\n");
}

void WriteMacro(std::FILE* f, char type, void* structure)
{
    MacroDef const* const macro = MacroOf(structure);
    if (!macro)
        Error(13, "WriteMacro: Unable to find ~%c Macro to write", type);
    if (macro->type != type)
        Error(13, "WriteMacro: Macro type error ~%c vs ~%c", macro->type, type);
    std::fprintf(f, "~%c \"%s\"\n", type, macro->id->name);
}

// Returns null when the part has no macro and then leaves *type untouched. The name belongs to the
// macro and lasts only as long as it does.
char const* FindMacro(void const* structure, char* type)
{
    MacroDef const* const macro = MacroOf(structure);
    if (!macro)
        return nullptr;
    if (type)
        *type = macro->type;
    return macro->id->name;
}

void SaveMacros(char const* path)
{
    if (!HasMacros(nullptr))
        return;
    FilePtr file(std::fopen(path, "w"));
    if (!file)
        Error(3, "SaveMacros: Cannot open macro save file %s", path);
    LS_CLocaleScope const cLocale;
    // Groups run from the leaves up, so a macro is defined before another refers to it: vectors
    // and matrices, then densities that use them, then states that use both. The letters match the
    // cases of PutMacroBody; a new macro type needs adding in both places.
    for (char const* group : {"dituvwx", "m", "s"}) {
        for (MacroDef const* m = MacroDefList(); m; m = m->next) {
            if (!std::strchr(group, m->type))
                continue;
            std::fprintf(file.get(), "~%c \"%s\"\n", m->type, m->id->name);
            PutMacroBody(file.get(), m);
        }
    }
    if (std::fclose(file.release()) != 0)
        Error(3, "SaveMacros: Cannot open macro save file %s", path);
}

void SaveHMMDefs(HMMList* list, char const* ext, LipSyncConfigAdaptor& adaptor, bool compact)
{
    // The flag is only ever switched on here; passing false keeps the current setting, and the
    // setting outlasts this call.
    if (compact)
        SetCompactTMOutput(true);
    for (int p = 1; p <= list->numPhysical; ++p) {
        HMMDef* const hmm = list->pList[p];
        NameCell const* physical = nullptr;
        // Several logical names may share one model, so the first entry that points to it supplies
        // the physical name. A model that no entry points to is not written.
        for (int i = 1; i <= list->numLogical && !physical; ++i) {
            if (list->entries[i].hmm == hmm)
                physical = list->entries[i].physical;
        }
        if (physical)
            HSave(MakeHFN(physical, ext).c_str(), hmm);
    }
    // The macros go last, so state macros are written with the options stored for the last model
    // saved.
    if (HasMacros(nullptr))
        SaveMacros(MakeFN(MacroFileName(), adaptor.get_path(), nullptr).c_str());
}

// Takes the density of mixture 1 and strips the final 1 from its macro name, so "mix1" gives
// "mix". The density must be shared and have a macro of type m. The buffer must have room for the
// full length of the macro name.
char* GenericMixName(MixPDF* mp, char* buf)
{
    if (mp->nUse <= 0)
        Error(26, "GenericMixName: typical macro isnt shared");
    char type = 0;
    char const* const name = FindMacro(mp, &type);
    if (!name)
        Error(26, "GenericMixName: Unable to find macro");
    if (type != 'm')
        Error(26, "GenericMixName: Macro type error ~%c", type);
    std::size_t const length = std::strlen(name);
    if (length == 0 || name[length - 1] != '1')
        Error(26, "GenericMixName: bad tied mix macro name %s", name);
    std::memcpy(buf, name, length - 1);
    buf[length - 1] = '\0';
    return buf;
}

int MaxMixtures(HMMDef* hmm)
{
    int most = 0;
    for (int state = 2; state < hmm->numStates; ++state) {
        for (int s = 1; s <= hmm->swidth[0]; ++s)
            most = std::max<int>(most, hmm->svec[state].info->pdf[s].nMix);
    }
    return most;
}

// Puts the heaviest mixture first in each stream. The sort is stable, so equal weights keep their
// order and a state shared by several models is unchanged when it is met again.
void SortMixtures(HMMList& list)
{
    for (int p = 1; p <= list.numPhysical; ++p) {
        HMMDef* const hmm = list.pList[p];
        for (int state = 2; state < hmm->numStates; ++state) {
            for (int s = 1; s <= hmm->swidth[0]; ++s) {
                StreamElem& se = hmm->svec[state].info->pdf[s];
                std::stable_sort(se.spdf + 1, se.spdf + 1 + se.nMix,
                                 [](MixtureElem const& a, MixtureElem const& b) { return a.weight > b.weight; });
            }
        }
    }
}

char const* PhysName(HMMList const& list, HMMDef const* hmm)
{
    for (int i = 1; i <= list.numLogical; ++i) {
        if (list.entries[i].hmm == hmm)
            return list.entries[i].physical->name;
    }
    return "???";
}

void PrintProfile(HMMDef* hmm)
{
    std::printf(" States   : ");
    for (int state = 2; state < hmm->numStates; ++state)
        std::printf("%3d", state);
    std::printf(" (width)\n");
    for (int s = 1; s <= hmm->swidth[0]; ++s) {
        std::printf(" Mixes  s%d: ", s);
        for (int state = 2; state < hmm->numStates; ++state)
            std::printf("%3d", hmm->svec[state].info->pdf[s].nMix);
        std::printf(" ( %2d  )\n", hmm->swidth[s]);
    }
    char cov[16];
    char kind[kMaxKindName];
    std::printf(" Kinds    :  %s %s\n", CovKind2Str(hmm->covKind, cov), SampKind2Str(hmm->sampKind, kind));
}

// RemoveMacro needs the count from before the decrement, since it acts only on exactly 1, and the
// vector may be gone after DecUse.
void FreeSVec(SVector* v, char type)
{
    if (!v)
        return;
    RemoveMacro(v->GetUse(), type, v);
    v->DecUse();
}

namespace {

void FreeSMat(SMatrix* m, char type)
{
    if (!m)
        return;
    RemoveMacro(m->GetUse(), type, m);
    m->DecUse();
}

} // namespace

void FreeMixPDF(HMMDef* hmm, MixPDF* mp)
{
    (void)hmm;
    RemoveMacro(mp->nUse, 'm', mp);
    // An unshared density has count 0 and a shared one counts its users. A count of 2 drops to 1
    // and the density stays; 1 drops to 0, its macro already removed, and it is deleted; 0 drops
    // to -1 and it is deleted too.
    if (--mp->nUse > 0)
        return;
    FreeSVec(mp->mean, 'u');
    FreeSVec(mp->var, 'v');
    FreeSMat(mp->inv, 'i');
    FreeSMat(mp->xform, 'x');
    delete mp;
}

void FreeStream(HMMDef* hmm, StreamElem* se)
{
    for (int m = 1; m <= se->nMix; ++m) {
        // Uses the same threshold as the writer. Negligible mixtures may hold the shared density
        // from EmptyMixPDF, which no single stream may release.
        if (se->spdf[m].weight > kMinMixWeight)
            FreeMixPDF(hmm, se->spdf[m].mpdf);
    }
    LipsyncMemoryManager::free(se->spdf);
    se->spdf = nullptr;
    se->nMix = 0;
}

void FreePDF(HMMDef* hmm, StateInfo* si)
{
    for (int s = 1; s <= hmm->swidth[0]; ++s)
        FreeStream(hmm, &si->pdf[s]);
    LipsyncMemoryManager::free(si->pdf);
    si->pdf = nullptr;
}

// Releases one use, and the contents only with the last one. The model supplies the stream count
// for FreePDF, so it must still be intact, which is why FreeHMMDef releases its states before
// itself.
void FreeStateInfo(HMMDef* hmm, StateInfo* si)
{
    RemoveMacro(si->nUse, 's', si);
    if (--si->nUse > 0)
        return;
    FreeSVec(si->weights, 'w');
    FreePDF(hmm, si);
    FreeSVec(si->dur, 'd');
    delete si;
}

void FreeHMMDef(HMMDef* hmm)
{
    if (--hmm->nUse > 0)
        return;
    for (int state = 2; state < hmm->numStates; ++state) {
        // A state without info is passed over, so a model whose states are only partly filled in
        // can be released as well.
        if (hmm->svec[state].info)
            FreeStateInfo(hmm, hmm->svec[state].info);
    }
    FreeSMat(hmm->transP, 't');
    LipsyncMemoryManager::free(hmm->svec);
    delete hmm;
}

} // namespace LS
