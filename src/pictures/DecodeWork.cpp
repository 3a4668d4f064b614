#include "pictures/DecodeWork.h"

namespace {
thread_local DecodeWork* t_current = nullptr;
}

DecodeWork* DecodeWork::current()
{
    return t_current;
}

DecodeWork::Scope::Scope(DecodeWork* work) : m_before(t_current)
{
    t_current = work;
}

DecodeWork::Scope::~Scope()
{
    t_current = m_before;
}

bool decodeCancelled()
{
    return t_current && t_current->cancelled();
}

VbError decodeCancelledError()
{
    return VbError::fromNumber(vberr::kCancel);
}
