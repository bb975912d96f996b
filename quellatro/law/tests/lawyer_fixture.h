// A lawyer of gang 1 on the walk city with the officials, and the police he deals with: all
// owned by the test; the crime kinds' efforts and evidence as a test sets them.
#pragma once

#include "known_objects.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "people/tests/officials_fixture.h"

class LawyerTest : public OfficialsTest {
protected:
    void SetUp() override {
        OfficialsTest::SetUp();
        for (CCrimeKind& k : m_City->m_CrimeKinds) k.m_nBaseEffort = 0;
        m_Lawyer = Make<CLawyer>(m_Home);
        m_Lawyer->m_Id = 700;
        RegisterObject(*m_City, m_Lawyer);
        Gang(1)->AttachMember(m_Lawyer);
        Gang(1)->m_pLawyer = m_Lawyer;
        m_Lawyer->SetPosition(m_Home);
        m_Lawyer->m_bIntelligence = 100;
        delete m_Lawyer->m_pTask;
        m_Lawyer->m_pTask = nullptr;
    }
    void TearDown() override {
        m_Lawyer->m_Payroll.DeleteAll();
        m_City->m_Election.Reset();
        OfficialsTest::TearDown();
    }
    /// A policeman at the position with hostility and favour towards gang 1.
    template <class T = CPoliceman>
    T* Police(const CMapPos& pos, int hostility = 100, int favour = 100) {
        T* p = Make<T>(pos);
        p->m_Id = m_NextId++;
        RegisterObject(*m_City, p);
        Bytes(*p, 1, hostility, favour);
        return p;
    }
    /// A task of the order type made current.
    COrder& Current(int type) {
        COrder o(0, 1);
        o.m_Type = static_cast<uint8_t>(type);
        delete m_Lawyer->m_pTask;
        m_Lawyer->m_pTask = new CTask;
        m_Lawyer->m_pTask->SetOrder(o);
        return m_Lawyer->m_pTask->m_Order;
    }
    int Entries(int type) const {
        int n = 0;
        for (CReportEntry* e = m_Report.m_pHead; e; e = e->m_pNext) n += e->m_Type == type;
        return n;
    }

    CLawyer* m_Lawyer = nullptr;
    int32_t m_NextId = 5000;
};
