#pragma once
// Paragraphs of ordinary classroom prose to print on camera pages: English, Korean, and Korean
// with English words on the same lines.
#include <QString>
#include <QStringList>

namespace ocrtest {

inline QStringList englishPassage()
{
    return {
        QStringLiteral("On Monday morning the class walked to the river behind the school to measure how fast the water "
                       "moved. Each group carried a stopwatch, a ball of string and a small orange float. The teacher "
                       "asked the students to write down every number they found, even the ones that looked wrong."),
        QStringLiteral("Back in the classroom, the groups compared their notes. Three of them found a speed close to "
                       "half a metre per second, while the fourth group measured almost twice as much. After a short "
                       "discussion they noticed that their float had drifted into the fast current near the bridge."),
        QStringLiteral("The lesson ended with a question for the weekend: why does a river run faster in some places "
                       "than in others? Some students guessed that the depth matters; others thought of the wind, the "
                       "stones on the bottom, or the shape of the banks. Everyone promised to bring one idea on Tuesday."),
        QStringLiteral("Next month the class will visit the museum of natural history, where a guide will explain how "
                       "rivers shape valleys over thousands of years."),
    };
}

inline QStringList koreanPassage()
{
    return {
        QStringLiteral("월요일 아침에 우리 반 학생들은 학교 뒤에 있는 강으로 가서 물이 얼마나 빨리 흐르는지 재어 "
                       "보았습니다. 모둠마다 초시계와 실 한 뭉치, 그리고 작은 주황색 공을 가지고 갔습니다. 선생님께서는 "
                       "이상해 보이는 숫자라도 모두 공책에 적으라고 말씀하셨습니다."),
        QStringLiteral("교실로 돌아와서 모둠별로 기록을 비교해 보았습니다. 세 모둠은 일 초에 반 미터쯤 된다고 "
                       "적었지만 네 번째 모둠은 거의 두 배나 빠른 값을 얻었습니다. 잠시 이야기를 나눈 뒤에 그 모둠의 "
                       "공이 다리 근처의 빠른 물살에 휩쓸려 갔다는 것을 알게 되었습니다."),
        QStringLiteral("수업은 주말 숙제로 끝났습니다. 강물은 왜 어떤 곳에서는 더 빠르고 어떤 곳에서는 더 느리게 "
                       "흐를까요? 어떤 학생은 깊이가 중요하다고 생각했고, 다른 학생들은 바람이나 바닥의 돌, 강둑의 "
                       "모양을 떠올렸습니다. 모두 화요일까지 생각을 하나씩 가져오기로 약속했습니다."),
        QStringLiteral("다음 달에는 자연사 박물관을 방문하여 강이 오랜 세월 동안 골짜기를 어떻게 만드는지 "
                       "안내하시는 분의 설명을 듣기로 했습니다."),
    };
}

inline QStringList mixedPassage()
{
    return {
        QStringLiteral("오늘 과학 시간에는 river speed 실험을 했습니다. 각 모둠은 stopwatch 와 string 을 사용하여 "
                       "물의 속도를 재었습니다. 선생님께서는 결과를 notebook 에 적고 English 로 단위를 쓰라고 "
                       "하셨습니다."),
        QStringLiteral("첫 번째 모둠의 결과는 half a metre per second 였고, 두 번째 모둠은 거의 같은 값을 얻었습니다. "
                       "마지막 모둠은 bridge 근처에서 재었기 때문에 값이 더 컸습니다. 우리는 그 이유를 current 와 "
                       "depth 로 설명했습니다."),
        QStringLiteral("The teacher asked every group to write a short report. 보고서에는 실험 방법과 결과, 그리고 "
                       "다음 실험에서 바꾸고 싶은 점을 적습니다. Reports are due on Tuesday morning."),
    };
}

// Korean school prose with English words set against their particles, no space between: on every
// line a word that holds both scripts.
inline QStringList attachedPassage()
{
    return {
        QStringLiteral("이번 주 Science 시간에는 Water Cycle을 배웁니다. 먼저 Worksheet에 있는 그림을 보고 "
                       "Cloud, Rain, River의 순서를 적어 보세요. 모르는 단어는 Dictionary에서 찾고, 그 뜻을 "
                       "Notebook에 옮겨 적습니다."),
        QStringLiteral("모둠마다 Poster를 하나씩 만들어 Monday까지 교실 뒤 Board에 붙입니다. 그림에는 Sun과 "
                       "Ocean을 꼭 넣고, 화살표 옆에는 Evaporation이나 Rain 같은 말을 씁니다."),
        QStringLiteral("질문이 있으면 Teacher에게 직접 묻거나 email로 보내도 됩니다. 숙제는 page 12부터 "
                       "page 15까지이며, Friday에는 Quiz를 봅니다. 준비물은 Marker와 Scissors, 그리고 "
                       "Glue입니다. Tablet은 집에 두고 오세요."),
    };
}

// Korean prose of another season and other syllables.
inline QStringList springPassage()
{
    return {
        QStringLiteral("봄이 오면 학교 화단에 꽃이 피기 시작합니다. 지난주에는 우리 반 학생들이 작은 화분에 씨앗을 "
                       "심었고, 오늘 아침에는 흙 위로 새싹이 돋아난 것을 보았습니다. 모두 신기해하며 자를 대고 "
                       "길이를 재어 보았습니다."),
        QStringLiteral("선생님께서는 식물이 자라려면 햇빛과 물, 그리고 알맞은 온도가 필요하다고 설명해 주셨습니다. "
                       "창가에 둔 화분의 새싹이 그늘에 둔 것보다 더 빨리 자랐기 때문에 학생들은 햇빛이 얼마나 "
                       "중요한지 직접 알 수 있었습니다."),
        QStringLiteral("다음 주에는 꽃잎의 색깔과 잎의 모양을 관찰하여 그림으로 그리고, 한 달 동안의 변화를 "
                       "관찰 일지에 꼼꼼히 적을 예정입니다."),
    };
}

// A Korean notice with dates, times, counts, money and brackets and no Latin: the Korean model's
// digits and signs are read right, and nothing English is there to take their place.
inline QStringList datesPassage()
{
    return {
        QStringLiteral("운동회 안내 (제2025-08호) 올해 운동회는 5월 2일(금)에 열립니다. 1학년부터 6학년까지 모두 "
                       "12개 반이 참가하며, 경기는 오전 9시 20분에 시작합니다. 점심시간(12시~1시)에는 운동장 동쪽 "
                       "그늘막에서 쉽니다."),
        QStringLiteral("이어달리기는 4번째 경기이고, 반별로 8명씩 나옵니다. 학부모 좌석은 [본관 앞] 200석입니다. "
                       "급식비 3,500원은 13일까지 내고, 도서관 책은 7권까지 빌릴 수 있으며 반납일은 21일(수)입니다."),
        QStringLiteral("준비물: 모자 1개, 물통 1개, 수건 2장. 비가 오면 (체육관) 3층에서 합니다."),
    };
}

// Units after numbers and acronyms and chemicals against their particles.
inline QStringList labPassage()
{
    return {
        QStringLiteral("화학 실험 준비: 500mL의 증류수와 12cm 길이의 유리 막대를 씁니다. 눈금실린더로 75mL를 재고, "
                       "온도가 30도를 넘지 않게 합니다. 무게는 2.5kg까지 잴 수 있는 저울을 씁니다. Sodium을 다룰 "
                       "때는 장갑을 낍니다."),
        QStringLiteral("KBS의 과학 다큐와 UN에서 만든 자료를 봅니다. GPS로 위치를 찾고 UV를 막는 크림을 바르며, "
                       "CPU와 USB의 쓰임을 정리합니다. Oxygen은 O로, Carbon은 C로 씁니다. Magnet과 Battery로 "
                       "전자석을 만듭니다."),
        QStringLiteral("Wash your hands with soap after every experiment."),
    };
}

// Names with capitals inside them, against particles.
inline QStringList appsPassage()
{
    return {
        QStringLiteral("온라인 수업 안내: 수업은 Zoom에서 열리며, 각자 iPhone이나 Chromebook으로 들어옵니다. 숙제는 "
                       "OneNote에 쓰고, 그림은 Canva로 만듭니다. TikTok은 수업 시간에 쓰지 않습니다."),
        QStringLiteral("자료는 Wikipedia의 글과 eBook으로 읽고, 표는 LibreOffice로 정리합니다. MacBook을 빌린 학생은 "
                       "금요일까지 돌려주세요. 질문은 KakaoTalk 대신 학교 홈페이지 게시판에 올립니다. HTML과 CSS는 "
                       "다음 주에 배웁니다."),
        QStringLiteral("Please charge your device before class starts every morning."),
    };
}

// Decimals with units, degrees and formulas with digits against their particles.
inline QStringList measuresPassage()
{
    return {
        QStringLiteral("실험 기록: 물 1.5L에 소금 4.2g을 녹이고, 0.8cm 두께의 판 위에 놓습니다. 처음 온도는 "
                       "18.5°C였고 10분 뒤에는 36°C까지 올랐습니다. 용액 60mL를 비커에 따르고 무게는 0.75kg으로 "
                       "적습니다."),
        QStringLiteral("H2O는 물이고 NaCl은 소금입니다. N2가 공기의 대부분이며, CH4는 메탄입니다. 전압은 1.5V였고 "
                       "전류는 0.3A로 쟀습니다. 길이 2.75m의 줄과 3.8km를 달린 기록을 비교합니다."),
        QStringLiteral("Record every reading to one decimal place."),
    };
}

// Acronyms and names with capitals inside them, against their particles.
inline QStringList namesPassage()
{
    return {
        QStringLiteral("수학 시간에는 GeoGebra로 그래프를 그리고, 과제는 PDF로 냅니다. 사진은 AirDrop으로 보내거나 "
                       "iMac에 저장하세요. macOS에서는 Safari를, Windows에서는 Edge를 씁니다."),
        QStringLiteral("RNA와 ATP의 차이는 다음 주에 배웁니다. UNESCO에서 만든 영상과 BBC의 기록을 보고, 발표는 "
                       "FaceTime으로 연결합니다. SketchUp으로 만든 모형은 USB에 담아 오고, 글은 Keynote로 "
                       "정리합니다."),
        QStringLiteral("Keep your files in one folder named after your class."),
    };
}

// Decimals with units, formulas whose letter O stands beside digits, and short capitals the Korean
// model may take for a syllable, against their particles.
inline QStringList unitsPassage()
{
    return {
        QStringLiteral("과학 실험 노트: 식초 2.5L에 베이킹소다 3.6g을 넣고, 7.5cm 높이까지 거품이 올랐습니다. 물의 온도는 "
                       "24.5°C였고 5분 뒤 31°C로 올랐습니다. 전지는 9V로 바꾸고 전구에는 0.2A가 흘렀습니다."),
        QStringLiteral("CO는 위험한 기체이고 O2는 숨 쉴 때 필요합니다. NH3는 냄새가 강하며 H2SO4와 HCl은 조심해서 다룹니다. "
                       "결과는 PPT로 만들고 자료는 CSV로 저장합니다. 그래프의 X축은 시간입니다."),
        QStringLiteral("보고서는 HWP나 DOC로 내고, 사진은 JPG로 찍습니다. 측정값 1.25m와 0.6kg을 표에 적고, 약 8.4mL만 "
                       "남깁니다."),
        QStringLiteral("Label each beaker with its volume and the time."),
    };
}

// English names and words against their particles: camel case, all capitals, proper names, the
// particle after a vowel or a consonant; capitals the Korean model may read as one syllable; and
// decimals with a one-letter unit.
inline QStringList particlesPassage()
{
    return {
        QStringLiteral("코딩 동아리 안내: 이번 학기에는 YouTube에 올린 강의를 보고 JavaScript로 게임을 만듭니다. 발표 자료는 "
                       "PowerPoint로 만들고, 코드는 Replit에 저장합니다. Python과 Arduino를 함께 쓰는 조도 있고, Excel 파일은 "
                       "Dropbox에 올립니다."),
        QStringLiteral("과학 잡지에서 NATO의 역사와 UNICEF의 활동을 읽었습니다. Newton이 세운 법칙과 Darwin의 생각을 비교하고, "
                       "MRI로 찍은 사진과 GPU가 하는 일을 조사합니다. Einstein은 1921년에 상을 받았습니다."),
        QStringLiteral("준비물: A4 용지와 연필, 물 2.4L를 담은 병, 0.5g의 추를 가져옵니다. 숙제는 ZIP으로 묶어 내고, 점수는 "
                       "A로 적습니다. 전지는 3.2V였고 줄은 7.8m를 썼습니다. AI가 쓴 글은 따로 표시합니다."),
        QStringLiteral("Bring a pencil, a ruler and your notebook to every lesson."),
    };
}

// Names of tools and everyday words against their particles: camel case starting small or with a
// capital, small-letter words and names whose last letter meets the particle's first stroke, and
// words of two capitals alone, the particle after a vowel and after a consonant.
inline QStringList toolsPassage()
{
    return {
        QStringLiteral("정보 수업 안내: 이번 주에는 iMovie로 짧은 영상을 만들고, 완성한 파일은 iCloud에 올립니다. 과제 목록은 "
                       "eClass에서 확인하고, 질문은 ClassDojo에 남깁니다. 발표 자료는 GoodNotes로 정리하고 안내문은 "
                       "WordPress에 올립니다."),
        QStringLiteral("코드는 Kotlin과 Swift로 짜 보고, 오류는 Chrome에서 확인합니다. 자료는 Gmail로 보내고 Slack에 "
                       "알립니다. 모둠 활동은 Notion에 적고 Figma로 화면을 그립니다. 퀴즈는 Kahoot로 풀고 Minecraft를 "
                       "켜 봅니다. password를 조심하고, 같은 login을 두 번 쓰지 않으며, 파일에는 report를 붙이고 html을 고칩니다."),
        QStringLiteral("VR로 박물관을 둘러보고 AR을 쓰는 앱을 켭니다. 교실 PC에 설치한 프로그램을 TV로 함께 봅니다. QR을 "
                       "찍으면 안내문이 열리고, 점수는 OX로 표시합니다. UX와 IT는 다음 주에 배웁니다."),
        QStringLiteral("Save your work before you close the laptop."),
    };
}

// Science words against their particles: formulas of capitals and small letters, decimals with a
// one-letter unit, and single capitals before a syllable: axes, blood types, vitamins.
inline QStringList formulasPassage()
{
    return {
        QStringLiteral("산과 염기 실험: NaOH는 염기이고 KCl은 중성 염입니다. 묽은 염산 1.2L에 MgO를 넣고, 0.4L의 물을 더 "
                       "붓습니다. 전압은 4.5V로 맞추고 전류가 0.8A를 넘으면 멈춥니다."),
        QStringLiteral("CaCO3와 염산이 만나면 SO2가 아닌 기체가 나옵니다. Fe는 자석에 붙지만 Cu와 Zn은 붙지 않습니다. "
                       "그래프의 Y축은 온도이고 X축과 나란한 선은 시간을 나타냅니다."),
        QStringLiteral("혈액형 수업에서는 A형과 B형, O형인 학생 수를 셉니다. 비타민 C는 귤에 많고 비타민 D가 모자라면 뼈가 "
                       "약해집니다. 추 7.2g과 실 1.8m를 준비합니다."),
        QStringLiteral("Write each result in the table before you clean up."),
    };
}

}
