inherited frmValuesTest: TfrmValuesTest
  Caption = '条件测试'
  inherited pgOption: TExtPageControl
    inherited tsOption1: TTabSheet
      object med03: TMaskEdit
        Left = 8
        Top = 8
        Width = 85
        Height = 21
        TabOrder = 0
        OnEnter = med03Enter
        OnExit = med03Exit
      end
      object sp02: TSelectPanel
        Left = 8
        Top = 36
        Width = 330
        Height = 45
        Caption = '选择检视编号'
        EditMask = '!aaaa\-aaaaaaaaaaa;0; '
        Style = sp_Range
        TabOrder = 1
      end
      object spDate: TSelectPanel
        Left = 8
        Top = 84
        Width = 330
        Height = 45
        Caption = '开工日期'
        Style = sp_Range
        TabOrder = 2
        OnExit = spDateExit
      end
      object spList: TSelectPanel
        Left = 8
        Top = 132
        Width = 330
        Height = 105
        Caption = '仓库'
        Style = sp_Discrete
        TabOrder = 3
      end
      object ed04: TEdit
        Left = 8
        Top = 240
        Width = 60
        Height = 21
        TabOrder = 4
      end
      object edName: TEdit
        Left = 80
        Top = 240
        Width = 100
        Height = 21
        TabOrder = 5
      end
      object edDue: TEdit
        Left = 190
        Top = 240
        Width = 85
        Height = 21
        TabOrder = 6
      end
    end
  end
end
