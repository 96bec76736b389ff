#pragma once

#include "config/DeploymentSettings.h"
#include "support/LoopbackServer.h"

#include <string>

namespace quillan::test {

// A forecast answer as the weather service gives it: Springfield, two days with a day and a night
// forecast each, then a day alone. Read on Thursday 13 June 2024 the dates are Thursday, Friday and
// Saturday.
inline const char* const kWeatherAnswer = R"(<?xml version="1.0" encoding="utf-8"?>
<aws:weather xmlns:aws="http://www.aws.com/aws">
  <aws:api version="2.0"/>
  <aws:forecasts type="Detailed">
    <aws:location><aws:city>Springfield</aws:city><aws:state>IL</aws:state></aws:location>
    <aws:forecast>
      <aws:title alttitle="THU">Thursday</aws:title>
      <aws:short-prediction1>Partly</aws:short-prediction1>
      <aws:short-prediction2>Cloudy</aws:short-prediction2>
      <aws:image dayornight="0" icon="http://img.example.com/forecast/cond007.gif"/>
      <aws:description>Partly cloudy &amp;amp; warm</aws:description>
      <aws:prediction>Partly cloudy. Highs in the &lt;b&gt;lower 80s&lt;/b&gt;.</aws:prediction>
      <aws:high units="&amp;deg;F">81</aws:high>
      <aws:low units="&amp;deg;F">60</aws:low>
    </aws:forecast>
    <aws:forecast>
      <aws:title alttitle="THU">Thursday Night</aws:title>
      <aws:short-title>Clear</aws:short-title>
      <aws:image dayornight="1" icon="http://img.example.com/forecast/cond064.gif"/>
      <aws:prediction>Clear. Lows in the lower 60s.</aws:prediction>
      <aws:high units="&amp;deg;F">9999</aws:high>
      <aws:low units="&amp;deg;F">63</aws:low>
    </aws:forecast>
    <aws:forecast>
      <aws:title>Friday</aws:title>
      <aws:short-title>Thunderstorms</aws:short-title>
      <aws:image dayornight="0">http://img.example.com/forecast/cond023.gif</aws:image>
      <aws:prediction>Thunderstorms likely.</aws:prediction>
      <aws:hi units="&amp;deg;F">85</aws:hi>
      <aws:lo units="&amp;deg;F">66</aws:lo>
    </aws:forecast>
    <aws:forecast>
      <aws:title>Friday Night</aws:title>
      <aws:short-title>Showers</aws:short-title>
      <aws:image dayornight="1" icon="cond093.gif"/>
      <aws:prediction>Showers ending.</aws:prediction>
      <aws:hi units="&amp;deg;F">9999</aws:hi>
      <aws:lo units="&amp;deg;F">66</aws:lo>
    </aws:forecast>
    <aws:forecast>
      <aws:title alttitle="SAT">Saturday</aws:title>
      <aws:short-title>Sunny</aws:short-title>
      <aws:icon dayornight="0" icon="cond002.gif"/>
      <aws:prediction>Sunny.</aws:prediction>
      <aws:high units="&amp;deg;F">88</aws:high>
    </aws:forecast>
  </aws:forecasts>
</aws:weather>
)";

// The weather service on loopback: "/GetXml.aspx" answers with kWeatherAnswer whatever the query.
class FakeWeatherService {
public:
    FakeWeatherService() { server_.ServeBytes("/GetXml.aspx", kWeatherAnswer, "text/xml"); }

    // Deployment settings that name this service as the weather host.
    DeploymentSettings GetSettings() const {
        DeploymentSettings settings;
        settings.SetWeatherHost("127.0.0.1:" + std::to_string(server_.GetPort()));
        return settings;
    }
    LoopbackServer& GetServer() { return server_; }

private:
    LoopbackServer server_;
};

} // namespace quillan::test
