#include "app/picture_saver.h"

#include <iterator>
#include <utility>

namespace {

CPictureSaverNow theSaverNow;

} // namespace

CPictureSaver* thePictureSaver = &theSaverNow;

bool CPictureSaverNow::Start(CPictureJob&& job, std::string* /*pError*/)
{
    m_finished.push_back(SavePicture(job));
    return true;
}

void CPictureSaverNow::TakeFinished(std::vector<CPictureOutcome>* pOutcomes)
{
    if (pOutcomes->empty()) {
        pOutcomes->swap(m_finished);
        return;
    }
    pOutcomes->insert(pOutcomes->end(), std::make_move_iterator(m_finished.begin()),
                      std::make_move_iterator(m_finished.end()));
    m_finished.clear();
}
