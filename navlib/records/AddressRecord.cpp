#include "navlib/records/AddressRecord.h"

void AddressRecord::Reset() {
    m_cityId = -1;
    m_objectId = -1;
    m_idList.clear();
    m_itemId = -1;
    m_distance = 0;
    m_name.clear();
    m_crossingId = -1;
    m_crossingPos[0] = m_crossingPos[1] = 0.0F;
    m_houseNumberId = -1;
    m_houseNumberPos[0] = m_houseNumberPos[1] = 0.0F;
    m_houseNumberAreas.clear();
    m_extraText.clear();
    m_area1.clear();
    m_area2.clear();
    m_area3.clear();
    m_area8.clear();
    m_area10.clear();
}
