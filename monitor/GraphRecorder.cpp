/*
 * Records timed samples of four chart channels from drive monitor reads, and keeps each channel's
 * scale, current value and recorded extremes. It also supplies the time-axis labels. StartSampling
 * empties the store and sets the clock origins. Each SampleTick then reads a register block, and
 * TakeReading turns it into a sample, plotted with ApplyScaleRule's factors and trimmed to the
 * shown window by AppendSamples. A reply error stops sampling with a message; imports fill the
 * store through KeepSample instead, without trimming.
 */
#include "monitor/GraphRecorder.h"

#include "link/ModbusRequest.h"
#include "monitor/GraphQuantities.h"
#include "platform/windows/MessageBox.h"
#include "platform/resources/ResourceModule.h"
#include "res/StringIds.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string TwoDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

CGraphRecorder::CGraphRecorder(IGraphClock& clock) : m_clock(clock)
{
    for (auto& channel : m_Channels) {
        // Every channel starts switched off with a 0.00 to 10.00 scale, and ApplyScaleRule then
        // fills in its factor and labels.
        channel.name = LoadResString(IDS_NO_DISPLAY);
        channel.maxText = "10.00";
        channel.minText = "0.00";
    }
    ApplyScaleRule();
}

void CGraphRecorder::SetChannel(int channel, const std::string& name, const std::string& maxText,
                                const std::string& minText)
{
    GraphChannel& ch = m_Channels[channel];
    // Extremes restart only when the name resolves to a different quantity, so a rename that
    // differs only in case keeps them; the scale waits for ApplyScaleRule.
    if (FindGraphQuantity(ch.name) != FindGraphQuantity(name))
        ch.restartExtremes = true;
    ch.name = name;
    ch.maxText = maxText;
    ch.minText = minText;
}

void CGraphRecorder::ApplyScaleRule()
{
    // For a 0.00 to 10.00 scale, the factor is 4 × kGraphUnitsPerDivision / 10, so a value of 10
    // plots four divisions above the minimum.
    for (auto& ch : m_Channels) {
        double max = std::atof(ch.maxText.c_str());
        double min = std::atof(ch.minText.c_str());
        // A scale of no height (only a hand-edited project can hold one) draws
        // the curve on the bottom edge rather than dividing by zero.
        ch.scaleFactor = max != min ? 4.0 * kGraphUnitsPerDivision / (max - min) : 0.0;
        ch.minimum = static_cast<float>(min);
        // For 0.00 to 10.00 the labels are "0.00", "2.50", "5.00", "7.50" and "10.00"; the two
        // ends keep the channel's own texts.
        double quarter = 0.25 * (max - min);
        ch.scaleLabels[0] = ch.minText;
        for (int k = 1; k <= 3; ++k)
            ch.scaleLabels[k] = TwoDecimals(min + k * quarter);
        ch.scaleLabels[4] = ch.maxText;
    }
}

bool CGraphRecorder::IsChannelShown(int channel) const
{
    // "No Display" from the curve lists matches the "No display" resource here, because the
    // comparison ignores case.
    return !SameGraphName(m_Channels[channel].name, LoadResString(IDS_NO_DISPLAY));
}

void CGraphRecorder::StartSampling()
{
    ResetSamples();
    // One LocalTime call sets both the axis base and the run's start time of day; m_dStartClock is
    // the matching monotonic origin that TimeAxisLabels uses.
    m_TimeAxisBase = m_StartTimeOfDay = m_clock.LocalTime();
    m_dStartClock = m_clock.MonotonicSeconds();
    for (auto& ch : m_Channels)
        ch.restartExtremes = true;
    m_bSampling = true;
    m_bFirstSample = true;
}

void CGraphRecorder::StopSampling()
{
    m_bSampling = false;
    m_bFirstSample = false;
}

GraphTick CGraphRecorder::SampleTick(CSerialComm* link, int modelCode)
{
    if (!m_bSampling)
        return GraphTick::Idle;
    if (m_bSuspended)
        return GraphTick::Suspended;
    // Idle and Suspended return before any serial traffic.
    return TakeReading(ReadMonitorBlock(link, m_nStation, GraphRegisterCount(modelCode)));
}

GraphReading CGraphRecorder::ReadMonitorBlock(CSerialComm* link, int station, int count, RequestPace pace,
                                              const std::atomic<bool>* abandoned)
{
    GraphReading reading;
    reading.count = count;
    CModbusRequest request(link, pace, abandoned);
    // Reads count holding registers, starting at kGraphMonitorFirst, into reading.words; reply
    // carries the outcome that TakeReading checks.
    reading.reply = request.ReadHolding(static_cast<uint8_t>(station), kGraphMonitorFirst,
                                        static_cast<uint16_t>(count), reading.words.data());
    return reading;
}

GraphTick CGraphRecorder::TakeReading(const GraphReading& reading)
{
    // Checked again because a reading can arrive here after sampling was stopped.
    if (!m_bSampling)
        return GraphTick::Idle;
    const ModbusReply& reply = reading.reply;
    const int count = reading.count;
    const uint16_t* words = reading.words.data();
    unsigned message = 0;
    // Results 1, 2 and 3, or a refused reply, stop sampling with a message. Any other nonzero
    // result drops only this reading and returns Lost, leaving sampling on.
    if (reply.result == 1)
        message = IDS_CRC_ERROR;
    else if (reply.result == 2)
        message = IDS_TIMEOUT;
    else if (reply.result == 3 || reply.Refused())
        message = IDS_COMM_ERROR;
    else if (reply.result != 0)
        return GraphTick::Lost;
    if (message) {
        StopSampling();
        AfxMessageBox(message);
        return GraphTick::Stopped;
    }

    GraphSample sample;
    sample.clock = m_clock.MonotonicSeconds();
    m_dNewestClock = sample.clock;
    GraphTimeOfDay now = m_clock.LocalTime();
    // Seconds since midnight: 10:30:15.500 gives 37815.5.
    sample.timeOfDay = now.hour * 3600.0 + now.minute * 60.0 + now.second + now.millisecond * 0.001;
    sample.timeText = now.Text();
    std::array<double, kGraphChannels> values{};
    for (int c = 0; c < kGraphChannels; ++c) {
        // GetChannelValueText also updates the channel's recorded extremes.
        std::string text = GetChannelValueText(m_Channels[c].name, words, count, values[c], c);
        m_Channels[c].currentText = text;
        sample.valueTexts[c] = std::move(text);
    }
    m_bFirstSample = false;
    for (int c = 0; c < kGraphChannels; ++c)
        sample.plotted[c] = (values[c] - m_Channels[c].minimum) * m_Channels[c].scaleFactor;
    // The run's first and last clocks feed IsAxisScrolling, and ResetSamples clears them.
    if (!m_bRunHasSamples) {
        m_bRunHasSamples = true;
        m_dRunFirstClock = sample.clock;
    }
    m_dRunLastClock = sample.clock;
    AppendSamples(sample);
    // Current values are set after the sample is stored, so the legend shows this reading.
    SetCurrentValues(values);
    return GraphTick::Sampled;
}

std::string CGraphRecorder::GetChannelValueText(const std::string& name, const uint16_t* words, int wordCount,
                                                double& value, int channel)
{
    int quantity = FindGraphQuantity(name);
    int raw = 0;
    std::string text = GraphValueText(quantity, words, wordCount, value, raw);
    if (quantity >= 0)
        UpdateRecordedExtremes(quantity, channel, raw);
    return text;
}

void CGraphRecorder::UpdateRecordedExtremes(int quantity, int channel, int raw)
{
    if (quantity < 0 || quantity >= kGraphQuantityCount)
        return;
    GraphChannel& ch = m_Channels[channel];
    // rawFactor is the inverse of the quantity's scale, so value is the word in display units: a
    // word of 250 with a factor of 50 gives 5.0.
    int k = GetGraphQuantity(quantity).rawFactor;
    double value = static_cast<double>(raw) / k;
    // The first reading after a restart sets both extremes.
    if (ch.restartExtremes) {
        ch.recordedMax = ch.recordedMin = value;
        ch.restartExtremes = false;
        return;
    }
    // Compared in the drive's units, as the words arrive.
    int maxRaw = static_cast<int>(ch.recordedMax * k);
    // The stored extremes are turned back into raw units, truncated (5.0 × 50 gives 250), so each
    // word is compared in the units it arrived in.
    int minRaw = static_cast<int>(ch.recordedMin * k);
    if (raw > maxRaw)
        ch.recordedMax = value;
    if (raw < minRaw)
        ch.recordedMin = value;
}

void CGraphRecorder::AppendSamples(const GraphSample& sample)
{
    m_Samples.push_back(sample);
    double window = WindowSeconds();
    // The oldest samples drop while the store spans more than the window, but one sample always
    // stays. m_nDroppedSamples counts the drops until the next ResetSamples.
    while (m_Samples.size() > 1 && m_Samples.back().clock - m_Samples.front().clock > window) {
        m_Samples.pop_front();
        ++m_nDroppedSamples;
    }
}

void CGraphRecorder::KeepSample(GraphSample sample)
{
    // Unlike AppendSamples, this does no trimming.
    m_Samples.push_back(std::move(sample));
}

void CGraphRecorder::ResetSamples()
{
    m_Samples.clear();
    // The generation number changes on every clear, and the current values go back to zero.
    ++m_nStoreGeneration;
    m_nDroppedSamples = 0;
    m_bRunHasSamples = false;
    m_dRunFirstClock = m_dRunLastClock = 0;
    SetCurrentValues({});
}

void CGraphRecorder::SetCurrentValues(const std::array<double, kGraphChannels>& values)
{
    for (int c = 0; c < kGraphChannels; ++c)
        m_Channels[c].currentValue = values[c];
}

void CGraphRecorder::SetMsPerDivision(int ms)
{
    // Values below 1 become 1.
    m_nMsPerDivision = ms < 1 ? 1 : ms;
}

void CGraphRecorder::IncreaseSpan()
{
    m_nMsPerDivision += 1000;
}

void CGraphRecorder::DecreaseSpan()
{
    m_nMsPerDivision -= 1000;
    // Decreasing never takes the span under 1000: 2500 becomes 1500, and 1500 becomes 1000.
    if (m_nMsPerDivision <= 1000)
        m_nMsPerDivision = 1000;
}

bool CGraphRecorder::IsAxisScrolling() const
{
    // The axis scrolls only while sampling, and only once the run's samples span more than the
    // window.
    return m_bSampling && m_bRunHasSamples && m_dRunLastClock - m_dRunFirstClock > WindowSeconds();
}

std::array<GraphTimeOfDay, 5> CGraphRecorder::TimeAxisLabels()
{
    std::array<GraphTimeOfDay, 5> labels;
    long long d = m_nMsPerDivision;
    // A still axis counts k divisions from m_TimeAxisBase.
    if (!IsAxisScrolling()) {
        for (int k = 0; k < 5; ++k)
            labels[k] = m_TimeAxisBase.Plus(k * d);
        return labels;
    }
    // The newest label is the run's start time of day plus the monotonic time since the start, in
    // milliseconds.
    auto elapsed = static_cast<long long>((m_dNewestClock - m_dStartClock) * 1000);
    GraphTimeOfDay newest = m_StartTimeOfDay.Plus(elapsed);
    // Left to right: the newest sample sits at the right edge.
    for (int k = 0; k < 5; ++k)
        labels[4 - k] = newest.Plus(-k * d);
    // The leftmost label becomes the new base, so the axis stays where it was once scrolling ends.
    // For example, 1000 ms divisions with a newest time of 10:00:10.000 give labels from
    // 10:00:06.000 to 10:00:10.000, and the base becomes 10:00:06.000.
    m_TimeAxisBase = labels[0];
    return labels;
}
