#pragma once
// Pages only measured, never tuned on: the reader's choices are made on the passages of
// ReadingPassages.h, and these show how they hold on text they were not made for. School notices
// with dates, counts, brackets and units; science and computer words set against their particles;
// acronyms and capitals inside words; English lines. Leave them as they are: a figure measured on
// a text changed to suit the reader says nothing.
#include <QString>
#include <QStringList>

namespace ocrtest {

// A notice home: Korean with dates, times, counts, money, page numbers and brackets, no Latin.
inline QStringList noticeHeldOut()
{
    return {
        QStringLiteral("가정통신문 (제2024-17호) 학부모님께 알려 드립니다. 2024년 3월부터 방과 후 수업(주 3회)이 "
                       "새로 시작됩니다. 신청은 3월 4일(월)부터 3월 8일(금)까지이며, 학급별로 25명까지 받습니다. "
                       "수업은 오후 2시 40분에 시작하여 4시 10분에 끝납니다."),
        QStringLiteral("이번 달(4월)에는 현장 체험 학습이 있습니다. 4월 19일(금) 오전 8시 30분까지 (학교 정문 앞)에 "
                       "모여 주십시오. 참가비는 1인당 15,000원이며, 점심 도시락과 물 1병을 꼭 챙겨 주십시오. "
                       "버스는 모두 6대이고 2번 버스에는 1반과 2반이 탑니다."),
        QStringLiteral("수학 익힘책은 42쪽에서 57쪽까지 풀어 오고, 독서 기록장에는 책 2권의 줄거리를 [10줄 이내]로 "
                       "정리합니다. 문의: 교무실 (031) 123-4567, 평일 오전 9시~오후 5시."),
    };
}

// A science room's notice: units after numbers, chemicals, acronyms against their particles.
inline QStringList scienceHeldOut()
{
    return {
        QStringLiteral("과학실 안내: 실험 전에 반드시 보안경을 쓰고, 250mL에 물을 채운 비커를 준비합니다. 온도계로 "
                       "물이 20°C인지 확인한 뒤 Ethanol과 물을 1:3으로 섞습니다. 길이가 3.5cm인 종이 띠를 꽂고 "
                       "10분 동안 관찰하세요. 저울은 0.1g까지 잽니다."),
        QStringLiteral("NASA의 화성 탐사 영상은 EBS에서 다시 볼 수 있습니다. 영상에 나온 DNA와 CO2라는 말을 공책에 "
                       "적고, LED로 만든 신호등의 원리를 모둠별로 설명해 봅니다. 결과는 pH 값과 함께 Table 2에 "
                       "정리하고, Graph 용지는 교탁 위에 있습니다."),
        QStringLiteral("The experiment takes about forty minutes. Please clean your desk before you leave the lab."),
    };
}

// A computer lesson's notice: product names with capitals inside them, against particles, and
// English words apart from the Korean ones.
inline QStringList computerHeldOut()
{
    return {
        QStringLiteral("정보 시간 안내: 이번 주에는 Padlet에 모둠 게시판을 만들고, 각자 iPad를 이용하여 사진을 "
                       "올립니다. 학교 WiFi를 쓸 때는 비밀번호를 다른 사람에게 알려 주지 마세요. iOS에서 화면이 "
                       "멈추면 설정에서 앱을 다시 시작합니다."),
        QStringLiteral("발표 자료는 PowerPoint로 만들고, YouTube에서 찾은 영상은 출처를 꼭 적습니다. 코딩 수업에서는 "
                       "Scratch와 Python을 배우며, 과제는 GitHub에 올리거나 Google Classroom 게시판에 냅니다. 파일 "
                       "이름은 camelCase로 쓰고 JavaScript의 기본 문법도 함께 익힙니다."),
        QStringLiteral("Remember to log out of every account when the lesson ends. Your password belongs to you alone."),
    };
}

// A notice in English with times, dates, brackets and units.
inline QStringList englishHeldOut()
{
    return {
        QStringLiteral("Dear parents, the spring sports day will be held on Friday 26 April, from 9:30 to 2:00 on the "
                       "school field. Children should wear their sports kit (a white shirt and blue shorts) and bring "
                       "a water bottle of at least 500 mL."),
        QStringLiteral("Lunch will be served in the hall at 12:15. If it rains, the events will move indoors and finish "
                       "by 1:30. Please return the reply slip to the class teacher by Wednesday 24 April."),
        QStringLiteral("Parents are welcome to watch from the stands behind the track. Thank you for your support."),
    };
}

}
