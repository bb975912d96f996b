#include "movement/train.h"

CVehicle* CTrain::FindById(int32_t id) const {
    for (CVehicle* v : m_Carriages)
        if (v->m_Id == id) return v;
    return nullptr;
}
